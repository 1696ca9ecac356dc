# Purchases against the simulated store, with the order servers on loopback.
appshell_test(pay_test SOURCES PurchaseTest.cpp LINKS appshell_services appshell_backends)
