appshell_test(media_test
  SOURCES MediaFixture.h MediaDownloadsTest.cpp
  LINKS appshell_services appshell_backends)
