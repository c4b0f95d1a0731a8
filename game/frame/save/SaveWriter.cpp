/*
 * Runs the blob and cloud writes on one background thread, started by the first Submit. A job
 * moves from queue_ through running_ to results_, where Collect takes its outcome. mutex_ guards
 * these three and stop_, and is released while Write does the disk work, so Submit need not wait
 * for a disk.
 */
#include "game/frame/save/SaveWriter.h"

#include "engine/platform/Preferences.h"
#include "game/frame/platform/PlatformMobile.h"

namespace game {

SaveWriter::~SaveWriter() {
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  wake_.notify_all();
  // No thread exists if nothing was ever submitted.
  if (thread_.joinable()) thread_.join();
}

void SaveWriter::Submit(Job job) {
  {
    std::lock_guard lock(mutex_);
    queue_.push_back(std::move(job));
    if (!thread_.joinable()) thread_ = std::thread([this] { Run(); });
  }
  wake_.notify_one();
}

std::vector<SaveWriter::Result> SaveWriter::Collect(bool waitAll) {
  std::unique_lock lock(mutex_);
  // running_ is needed as well as the queue: a job being written has already left queue_, and
  // without the count the wait could end one result short.
  if (waitAll) finished_.wait(lock, [this] { return queue_.empty() && running_ == 0; });
  return std::exchange(results_, {});
}

size_t SaveWriter::outstanding() const {
  std::lock_guard lock(mutex_);
  return queue_.size() + running_ + results_.size();
}

void SaveWriter::Run() {
  std::unique_lock lock(mutex_);
  for (;;) {
    // The queue is emptied before the thread ends, so a write handed over is always made.
    wake_.wait(lock, [this] { return stop_ || !queue_.empty(); });
    if (queue_.empty()) return;
    Job job = std::move(queue_.front());
    queue_.pop_front();
    ++running_;
    lock.unlock();
    Result result = Write(job);
    lock.lock();
    results_.push_back(std::move(result));
    --running_;
    finished_.notify_all();
  }
}

SaveWriter::Result SaveWriter::Write(const Job& job) {
  Result result;
  result.count = job.entries.size();
  // The records are escaped for the cloud copy before the padding is added: the NULs need none.
  std::string text = SaveGame::BlobText(job.entries);
  // The padding comes from the unescaped size, so a text with 40 quotes makes a cloud text 40
  // bytes longer than the local blob.
  const size_t padding = SaveGame::BlobPadding(text.size());
  if (job.writeLocal) {
    result.wroteLocal = true;
    std::string blob = text;
    blob.append(padding, '\0');
    result.localOk = engine::Preferences::SetStringAndSave(PlatformMobile::kGameSaveKey, blob, &result.localError);
  }
  if (job.writeCloud) {
    result.wroteCloud = true;
    result.cloudText = SaveGame::EscapeForCloud(text);
    result.cloudText.append(padding, '\0');
    result.cloudOk = CloudSave::Write(job.cloud, PlatformMobile::kCloudVariable, result.cloudText, &result.cloudError);
  }
  return result;
}

}  // namespace game
