# The unit suite: tests/unit and tests/support as one GoogleTest binary, yw_unit_tests, each
# test case a test unit.Suite.Name. Natively (and sanitized) with Debian's GoogleTest; in the
# unit32 build for i686 Windows, with GoogleTest built from Debian's sources and the test cases
# found and run under Wine (tests/unit32.cmake). Included by tests/CMakeLists.txt.
# One file a line, so that adding a test is one line.
set(unit_sources
  unit/AllocatorTest.cpp
  unit/CallGuardTest.cpp
  unit/ClipSynthTest.cpp
  unit/DataFileTest.cpp
  unit/DataOrnamentTest.cpp
  unit/FileReadTest.cpp
  unit/FileReplaceTest.cpp
  unit/FilmstripTest.cpp
  unit/HangingTest.cpp
  unit/LiveListScanTest.cpp
  unit/ImaCodecTest.cpp
  unit/ImaBlockWidthTest.cpp
  unit/ImaEncoderTest.cpp
  unit/ImaSearchStepsTest.cpp
  unit/InjectedFaultsTest.cpp
  unit/KeyTextTest.cpp
  unit/ModuleExportsTest.cpp
  unit/ModuleFileProbeTest.cpp
  unit/ModuleRandomTest.cpp
  unit/OlderSavedFilesTest.cpp
  unit/OrnamentArrayTest.cpp
  unit/OrnamentCallOrderTest.cpp
  unit/OrnamentFlowsTest.cpp
  unit/OrnamentGenTest.cpp
  unit/OrnamentPersistenceTest.cpp
  unit/OrnamentToysTest.cpp
  unit/OrnamentVariantStoreTest.cpp
  unit/PeFaultsTest.cpp
  unit/PlayCommandsTest.cpp
  unit/PlaySessionTest.cpp
  unit/PngPictureTest.cpp
  unit/RecordFaultSweepTest.cpp
  unit/PreviewTest.cpp
  unit/ResourceToolsTest.cpp
  unit/SceneEventsTest.cpp
  unit/SceneFileTest.cpp
  unit/SceneRendererTest.cpp
  unit/SceneSaveFaultTest.cpp
  unit/SceneScriptTest.cpp
  unit/ScriptExampleTest.cpp
  unit/SceneSoakTest.cpp
  unit/SceneTest.cpp
  unit/StandinSceneDriverTest.cpp
  unit/StandinUserInputTest.cpp
  unit/SuiteThreadsTest.cpp
  unit/ToyCheckTest.cpp
  unit/ToyClipsTest.cpp
  unit/ToyFormatsTest.cpp
  unit/ToyInspectCraftedTest.cpp
  unit/ToyInspectTest.cpp
  unit/ToyReloadTest.cpp
  unit/ToyResourcesTest.cpp
  unit/ToyWatchTest.cpp
  unit/TreeOutlineTest.cpp
  unit/TreeSpriteTest.cpp
  unit/UpkeepTest.cpp
  unit/UserReactionsTest.cpp
  unit/WavFaultsTest.cpp
  unit/WavFileTest.cpp
  unit/ZFixOrderTest.cpp
  support/AudioFixtures.cpp
  support/FakeModules.cpp
  support/LinkedToysRegistration.cpp
  support/OrnamentScene.cpp
  support/StandinTest.cpp
  support/ToyImageBuilder.cpp
  support/TreeStore.cpp
)
yw_os_source(unit_sources support/ThreadCount)

if(YW_UNIT32)
  set(YW_GTEST_SOURCE /usr/src/googletest CACHE PATH "GoogleTest's sources")
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  add_subdirectory(${YW_GTEST_SOURCE} ${CMAKE_CURRENT_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
  # Without GoogleTest's thread support. On Windows it gives each thread that first uses one of
  # its thread-local values (a SCOPED_TRACE, a caught failure, an expectation) a watcher thread
  # that waits for that thread's end. A short test returns while the main thread's watcher is
  # still starting, and Wine, killing at process exit a thread that is still starting, can
  # crash the whole process (SIGSEGV) after every test passed. The suite runs its tests on one
  # thread here (the encoder's tasks run one after another on Windows:
  # tools/audio/Parallel_win32.cpp); SuiteThreadsTest checks that a trace and a caught failure
  # start no thread. PUBLIC: the libraries and the tests must see the same GoogleTest classes.
  target_compile_definitions(gtest PUBLIC GTEST_IS_THREADSAFE=0)
  # Its Windows death tests still need a handle owner that comes with that support.
  target_include_directories(gtest BEFORE PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/support/gtest32)
else()
  find_package(GTest REQUIRED)
endif()

add_executable(yw_unit_tests ${unit_sources})
# GoogleTest's header is most of what each test file costs to compile: it is compiled once.
target_precompile_headers(yw_unit_tests PRIVATE <gtest/gtest.h>)
# The tests' own code is compiled without optimisation, in every build: it is most of what the
# suite costs to compile (an optimised test file takes about twice as long), and the work the
# tests wait for is done in the libraries, which keep their build's level.
target_compile_options(yw_unit_tests PRIVATE -O0)
target_link_libraries(yw_unit_tests PRIVATE yw_standin_app yw_tree yw_audio
                                            GTest::gtest_main GTest::gmock)
target_include_directories(yw_unit_tests PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/support)
# What the tests read: the resource scripts and the files the build generated for them, the
# clip recipes.
target_compile_definitions(yw_unit_tests PRIVATE
  YW_SOURCE_DIR="${CMAKE_SOURCE_DIR}" YW_GENERATED_DIR="${YW_GENERATED_DIR}"
  YW_CLIP_RECIPES_DIR="${CMAKE_SOURCE_DIR}/resources/clips")
yw_check_listed(${CMAKE_CURRENT_SOURCE_DIR}/unit TARGETS yw_unit_tests)
yw_check_listed(${CMAKE_CURRENT_SOURCE_DIR}/support TARGETS yw_unit_tests)

if(YW_UNIT32)
  # The tree's resource tests read the built toy; everything is linked statically, so the
  # program imports nothing but KERNEL32.dll and msvcrt.dll.
  target_compile_definitions(yw_unit_tests PRIVATE YW_DIST_DIR="${YW_DIST_DIR}")
  target_link_options(yw_unit_tests PRIVATE -static)
  # Found and run under Wine, in a Wine prefix of the suite's own that is made once and kept.
  set_target_properties(yw_unit_tests PROPERTIES CROSSCOMPILING_EMULATOR
    "${CMAKE_CURRENT_SOURCE_DIR}/wine/run-in-wine.sh;--keep-prefix;${CMAKE_BINARY_DIR}/wine-prefix")
  yw_add_test(unit GTEST yw_unit_tests TIMEOUT 240)
  # For the cross build, which runs these tests as its own: the files that list them, by the
  # names GoogleTest's discovery gave them, included from a file of a name we choose.
  get_property(discovered DIRECTORY PROPERTY TEST_INCLUDE_FILES)
  set(includes "")
  foreach(file IN LISTS discovered)
    string(APPEND includes "include(\"${file}\")\n")
  endforeach()
  file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/yw_unit32_tests.cmake CONTENT "${includes}" @ONLY)
else()
  # The tools' libraries, for their tests (which the unit32 build leaves out); the ornament
  # generator's tests write their PNG fixtures with stb_image_write.
  target_link_libraries(yw_unit_tests PRIVATE yw_toyinspect_core yw_resgen_core yw_paint_core
                                              yw_ornamentgen_core)
  yw_use_stb(yw_unit_tests)
  yw_add_test(unit GTEST yw_unit_tests)
endif()
