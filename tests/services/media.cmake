appshell_test(media_test
  SOURCES MediaFixture.h FakePlatform.h MediaDownloadsTest.cpp MediaPlayerTest.cpp MediaListTest.cpp
          ConfinedImageLoaderTest.cpp DownloadListHostTest.cpp
  LINKS appshell_services appshell_backends)

# Renders the player, the download rows and the progress indicators to PNG files for a look
# by eye; not a test.
add_executable(media_shots MediaShots.cpp)
appshell_target(media_shots)
target_link_libraries(media_shots PRIVATE appshell_services appshell_backends Qt6::Test)
target_include_directories(media_shots PRIVATE ${PROJECT_SOURCE_DIR}/tests ${CMAKE_CURRENT_SOURCE_DIR})
target_compile_definitions(media_shots PRIVATE APPSHELL_SOURCE_DIR="${PROJECT_SOURCE_DIR}")

# The photo browser, with touches on a phone window.
appshell_test(photos_test
  SOURCES MediaFixture.h FakePlatform.h PhotoBrowserTest.cpp
  LINKS appshell_services appshell_backends)

# Renders the photo browser to PNG files for a look by eye; not a test.
add_executable(photo_shots PhotoShots.cpp)
appshell_target(photo_shots)
target_link_libraries(photo_shots PRIVATE appshell_services appshell_backends appshell_test_support)
target_include_directories(photo_shots PRIVATE ${PROJECT_SOURCE_DIR}/tests ${CMAKE_CURRENT_SOURCE_DIR})
