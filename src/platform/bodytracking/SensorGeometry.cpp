/*
 * Converts between room and sensor coordinates and between sensor points and pixels. The
 * constructor derives the focal length and rotation once, and the other methods build on them.
 * Room points pass through roomToSensor before project or inView, which expect sensor-frame
 * metres; toRuntime adds the step to millimetres.
 */
#include "platform/bodytracking/SensorGeometry.h"

#include <cmath>

#include "platform/core/Maths.h"

namespace orbek::bt {

// Half the width over the tangent of half the angle: 640 columns at 90 degrees give 320 / tan(45°)
// = 320.
SensorGeometry::SensorGeometry(float height, float pitch, int cols, int rows, float horizontalFov)
    : height_(height),
      pitch_(pitch),
      cols_(cols),
      rows_(rows),
      horizontalFov_(horizontalFov),
      focal_(0.5f * static_cast<float>(cols) / std::tan(0.5f * horizontalFov * math::kDeg2Rad)),
      rotation_(math::angleAxis(pitch, math::kRight)) {}

glm::vec3 SensorGeometry::roomToSensor(const glm::vec3& roomPoint) const {
  // The offset goes before the turn is undone, the exact reverse of sensorToRoom.
  return glm::inverse(rotation_) * (roomPoint - sensorPosition());
}

glm::vec3 SensorGeometry::sensorToRoom(const glm::vec3& sensorPoint) const {
  return rotation_ * sensorPoint + sensorPosition();
}

glm::quat SensorGeometry::roomToSensor(const glm::quat& roomRotation) const {
  return glm::inverse(rotation_) * roomRotation;
}

Vector3 SensorGeometry::toRuntime(const glm::vec3& roomPoint) const {
  const glm::vec3 mm = roomToSensor(roomPoint) * 1000.0f;
  return {mm.x, mm.y, mm.z};
}

glm::vec2 SensorGeometry::project(const glm::vec3& p) const {
  // Rows grow downwards while y grows upwards, hence the minus.
  return {0.5f * static_cast<float>(cols_) + focal_ * p.x / p.z,
          0.5f * static_cast<float>(rows_) - focal_ * p.y / p.z};
}

bool SensorGeometry::inView(const glm::vec3& p) const {
  // Checked first, since project divides by z.
  if (p.z <= 0.05f)
    return false;
  const glm::vec2 pixel = project(p);
  return pixel.x >= 0.0f && pixel.x < static_cast<float>(cols_) && pixel.y >= 0.0f &&
         pixel.y < static_cast<float>(rows_);
}

glm::vec3 SensorGeometry::pixelRay(int row, int col) const {
  return {(static_cast<float>(col) + 0.5f - 0.5f * static_cast<float>(cols_)) / focal_,
          -(static_cast<float>(row) + 0.5f - 0.5f * static_cast<float>(rows_)) / focal_, 1.0f};
}

FieldOfView SensorGeometry::fieldOfView() const {
  const float vertical = 2.0f * std::atan(0.5f * static_cast<float>(rows_) / focal_);
  return {horizontalFov_, vertical * math::kRad2Deg};
}

Vector3 SensorGeometry::floorPoint() const {
  // Where the view's centre line meets the floor; straight below the sensor if it never does.
  glm::vec3 room(0.0f);
  // Near level the tangent nears zero and the distance explodes. At height 2 and pitch 45 the
  // point is 2 m ahead.
  if (pitch_ > 1.0f)
    room.z = height_ / std::tan(pitch_ * math::kDeg2Rad);
  return toRuntime(room);
}

Vector3 SensorGeometry::floorNormal() const {
  // A direction takes the turn but neither the sensor's offset nor the millimetre scale.
  const glm::vec3 n = glm::inverse(rotation_) * math::kUp;
  return {n.x, n.y, n.z};
}

}  // namespace orbek::bt
