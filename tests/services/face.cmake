# The face services, screens and commands, on a fake camera and the simulated face kit.
appshell_test(face_test
  SOURCES face/FaceFixtures.h face/FaceCloudTest.cpp face/FaceScreensTest.cpp
          face/FaceCommandsTest.cpp
  LINKS appshell_screens appshell_backends)
