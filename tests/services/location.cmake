appshell_test(location_test
  SOURCES LocationFakes.h LocationProviderTest.cpp SimulatedLocationTest.cpp MapToolTest.cpp
  LINKS appshell_services appshell_backends)
