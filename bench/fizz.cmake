# fizz: bubble step and packing, and frames against presenting alone (headless and window).
if(TARGET fizz_scene)
  toys_bench(fizz_bench SOURCES fizz_bench.cpp LIBS fizz_scene)
endif()
