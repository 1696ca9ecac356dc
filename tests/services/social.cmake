appshell_test(social_test
  SOURCES SocialArithmeticTest.cpp SocialServicesTest.cpp
  LINKS appshell_services appshell_backends)
