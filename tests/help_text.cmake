# A program's --help: exit status 0, its usage line on stdout, and a line that says what the
# program is for (more than the usage alone). -DPROGRAM=<path> -DNAME=<program name>, and
# -DSUBCOMMAND=<word> for the --help given after one of the program's commands.
execute_process(COMMAND ${PROGRAM} ${SUBCOMMAND} --help RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${NAME} --help exited ${status}:\n${out}${err}")
endif()
if(NOT out MATCHES "^usage: ${NAME} ")
  message(FATAL_ERROR "${NAME} --help does not start with its usage line:\n${out}")
endif()
# Below the usage lines, a sentence (a line that starts with a capital letter) says what it does.
if(NOT out MATCHES "\n[A-Z][^\n]+")
  message(FATAL_ERROR "${NAME} --help says nothing of what it does:\n${out}")
endif()
