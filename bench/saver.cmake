# Each toy as a screensaver, on an Xvfb of the benchmark's own (the window tests' driver).
set(saver_lib_vorn vorn_form)
set(saver_lib_idler idler_form)
set(saver_lib_curlicue curlicue_form)
set(saver_lib_fizz fizz_scene)
set(saver_lib_yoyo yoyo_dialog)
foreach(toy vorn idler curlicue fizz yoyo)
  if(TARGET ${saver_lib_${toy}} AND TARGET window_driver)
    toys_bench(saver_${toy}_bench SOURCES saver_${toy}_bench.cpp
               LIBS ${saver_lib_${toy}} window_driver)
  endif()
endforeach()
