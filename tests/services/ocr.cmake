# Text recognition: the shell's reader, and the recognition glue on the simulated kit.
appshell_test(ocr_test SOURCES ocr/RecognitionTest.cpp LINKS appshell_services appshell_backends)
