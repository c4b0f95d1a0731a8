#pragma once
// The save's writer thread: it owns the writes of the save blob (the per-key store's "GameSave")
// and of the cloud copy's file, so the main thread never waits for a disk sync. The main thread
// hands over the dictionary's records as they are when the write is due; the writer makes the
// blob text from them, stores it and writes the cloud copy, one write after another in the order
// handed over. What each write did comes back to the main thread, which reports it (the thread
// itself logs nothing).
//
// A write's outcome is taken back at the start of the next frame (Collect): the main thread
// waits there only for a write still running after a whole frame, which keeps a run's log and
// counters the same from one run to the next. The quit waits for every write (Drain), and so
// does the writer's end: nothing handed over is ever dropped.

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "game/frame/save/CloudSave.h"
#include "game/frame/save/SaveGame.h"

namespace game {

class SaveWriter {
 public:
  struct Job {
    std::vector<std::pair<std::string, SaveValue>> entries;  // The records, in the blob's order
    bool writeLocal = false;                                 // The blob into the per-key store
    bool writeCloud = false;                                 // The cloud copy
    CloudSave::Target cloud;                                 // Where the cloud copy goes
  };
  struct Result {
    size_t count = 0;  // Records written
    bool wroteLocal = false, localOk = false;
    std::string localError;
    bool wroteCloud = false, cloudOk = false;
    std::string cloudError;
    std::string cloudText;  // The cloud variable's new text (when it was written)
  };

  SaveWriter() = default;
  ~SaveWriter();  // Finishes every write handed over
  SaveWriter(const SaveWriter&) = delete;
  SaveWriter& operator=(const SaveWriter&) = delete;

  void Submit(Job job);
  // The outcomes of the writes finished so far, in the order handed over; with `waitAll`, after
  // waiting for every write handed over.
  std::vector<Result> Collect(bool waitAll);
  size_t outstanding() const;  // Writes handed over and not yet collected

  // One write, as the thread makes it (also usable on its own).
  static Result Write(const Job& job);

 private:
  void Run();
  mutable std::mutex mutex_;
  std::condition_variable wake_, finished_;
  std::deque<Job> queue_;
  std::vector<Result> results_;
  size_t running_ = 0;  // Taken from the queue, result not yet in
  bool stop_ = false;
  std::thread thread_;
};

}  // namespace game
