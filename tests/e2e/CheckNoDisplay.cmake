# Started where no display answers (SDL's offscreen video driver forced, so a machine with a
# display or a DRM device behaves the same), the game says so and exits with status 1
# instead of running on with nothing to show.
unset(ENV{DISPLAY})
unset(ENV{WAYLAND_DISPLAY})
set(ENV{SDL_VIDEODRIVER} offscreen)
set(ENV{SDL_AUDIODRIVER} dummy)
file(MAKE_DIRECTORY ${SCRATCH})
execute_process(COMMAND ${GAME} --settings ${SCRATCH}/settings
                RESULT_VARIABLE status ERROR_VARIABLE errors OUTPUT_VARIABLE output
                TIMEOUT 120)
if(NOT status STREQUAL "1")
  message(FATAL_ERROR "expected exit status 1, got '${status}'\n${output}\n${errors}")
endif()
if(NOT errors MATCHES "no display could be opened")
  message(FATAL_ERROR "no 'no display could be opened' on standard error:\n${errors}")
endif()
if(errors MATCHES "main menu shown")
  message(FATAL_ERROR "the main menu was shown without a display:\n${errors}")
endif()
