#pragma once
// The virtual controller: a controller whose elements the game writes itself. The touch
// controls write it (on-screen buttons by element name, the on-screen stick and tilt into the
// axes "Stick X" and "Stick Y"), and its maps bind the elements to actions like any pad's.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class CustomController {
 public:
  CustomController(int id, std::string name, std::vector<std::string> axes, std::vector<std::string> buttons);

  int id() const { return id_; }
  const std::string& name() const { return name_; }

  // Written values stay until written again. False for an element the controller does not have.
  bool SetAxisValue(std::string_view element, float value);
  bool SetButtonValue(std::string_view element, bool pressed);
  float GetAxisValue(std::string_view element) const;
  bool GetButtonValue(std::string_view element) const;
  void ClearValues();

  const std::vector<std::string>& axisNames() const { return axisNames_; }
  const std::vector<std::string>& buttonNames() const { return buttonNames_; }
  int AxisIndex(std::string_view element) const;     // -1 when absent
  int ButtonIndex(std::string_view element) const;   // -1 when absent

  // State as the maps read it this frame.
  float GetAxis(int index) const;
  bool GetButton(int index) const;

 private:
  friend class InputSystem;
  void Update();   // Once per frame, before the actions are read

  int id_;
  std::string name_;
  std::vector<std::string> axisNames_, buttonNames_;
  std::vector<float> axes_;
  std::vector<uint8_t> buttons_, latched_, frameButtons_;
};

}  // namespace engine
