# The bridge and the command table. Script literals are read back by a JavaScript engine,
# the one of Qt Qml, which a test needs no page for.
find_package(Qt6 REQUIRED COMPONENTS Qml)
appshell_test(commands_test
  SOURCES
    commands/CommandFixtures.h
    commands/ScriptTextTest.cpp
    commands/JsonTextTest.cpp
    commands/CommandMessageTest.cpp
    commands/BridgeTest.cpp
    commands/DispatcherTest.cpp
    commands/HandlersTest.cpp
    commands/LocationCommandsTest.cpp
  LINKS appshell_web Qt6::Qml)
# The device and system commands, against the simulated device's backends.
appshell_test(devcmds_test
  SOURCES commands/CommandFixtures.h commands/DeviceCommandsTest.cpp
  LINKS appshell_web appshell_backends)
# The commands that restyle the chrome around the page.
appshell_test(chromecmds_test
  SOURCES commands/CommandFixtures.h commands/ChromeCommandsTest.cpp
  LINKS appshell_web)
# Payments and advertisements, against the simulated advertising network.
appshell_test(storecmds_test
  SOURCES commands/CommandFixtures.h commands/PayAdCommandsTest.cpp
  LINKS appshell_web appshell_backends)
