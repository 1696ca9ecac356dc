appshell_test(sensors_test
  SOURCES SensorFakes.h FakePlatform.h ContactsTest.cpp MotionTest.cpp
  LINKS appshell_services appshell_backends)
