# The face services, screens and commands, on a fake camera and the simulated face kit.
appshell_test(face_test
  SOURCES face/FaceFixtures.h face/FaceCloudTest.cpp face/FaceScreensTest.cpp
          face/FaceCommandsTest.cpp
  LINKS appshell_screens appshell_backends)
# Renders the face screens for a look by eye: face_shots OUT_DIR.
add_executable(face_shots face/FaceShots.cpp)
appshell_target(face_shots)
target_link_libraries(face_shots PRIVATE appshell_test_support appshell_screens appshell_backends)
