# Every test of the project is added by yw_add_test, in one of these kinds:
#   unit   the unit suite (natively, sanitized, and in 32 bits under Wine) and tool checks
#   pe     the built files as a host reads them: PE layout, exports, resources, toyinspect
#   wine   programs run under Wine
#   scene  end-to-end scene scripts (natively with wumple, in the cross build under Wine)
#   audio  the clip tools and the built clips, against other decoders
# A test is named KIND.NAME and labelled KIND, so `ctest -L scene` runs one kind and
# `ctest -R unit.HangingTest` one group.
#
# yw_add_test(KIND NAME <name> COMMAND <command>... [LABELS <label>...]
#             [ENVIRONMENT <VAR=value>...] [WORKING_DIRECTORY <dir>] [TIMEOUT <seconds>])
#   one test, KIND.<name>, also labelled LABELS;
# yw_add_test(KIND GTEST <target> [TIMEOUT <seconds>])
#   every GoogleTest test of <target>, each as KIND.Suite.Name, found when it is built (by
#   running it, through its CROSSCOMPILING_EMULATOR if it has one).
set(YW_TEST_KINDS unit pe wine scene audio)

function(yw_add_test kind)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "NAME;GTEST;WORKING_DIRECTORY;TIMEOUT"
                        "COMMAND;LABELS;ENVIRONMENT")
  if(NOT kind IN_LIST YW_TEST_KINDS)
    message(FATAL_ERROR "yw_add_test(${kind} ...): the kind is one of ${YW_TEST_KINDS}")
  endif()
  if(arg_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "yw_add_test(${kind} ...): unknown arguments ${arg_UNPARSED_ARGUMENTS}")
  endif()

  if(arg_GTEST)
    # Each property holds one value here: the discovered tests get them as they are given.
    if(arg_LABELS OR arg_ENVIRONMENT)
      message(FATAL_ERROR "yw_add_test(${kind} GTEST ...): the tests take the label ${kind} only")
    endif()
    set(properties LABELS ${kind})
    if(arg_TIMEOUT)
      list(APPEND properties TIMEOUT ${arg_TIMEOUT})
    endif()
    include(GoogleTest)
    gtest_discover_tests(${arg_GTEST} TEST_PREFIX ${kind}. DISCOVERY_TIMEOUT 120
                         PROPERTIES ${properties})
  elseif(arg_NAME AND arg_COMMAND)
    set(test ${kind}.${arg_NAME})
    if(NOT arg_WORKING_DIRECTORY)
      set(arg_WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
    endif()
    add_test(NAME ${test} COMMAND ${arg_COMMAND} WORKING_DIRECTORY ${arg_WORKING_DIRECTORY})
    set_property(TEST ${test} PROPERTY LABELS ${kind} ${arg_LABELS})
    if(arg_ENVIRONMENT)
      set_property(TEST ${test} PROPERTY ENVIRONMENT ${arg_ENVIRONMENT})
    endif()
    if(arg_TIMEOUT)
      set_property(TEST ${test} PROPERTY TIMEOUT ${arg_TIMEOUT})
    endif()
  else()
    message(FATAL_ERROR "yw_add_test(${kind} ...): give NAME and COMMAND, or GTEST")
  endif()
endfunction()
