if(TARGET idler_form)
  toys_bench(idler_bench SOURCES idler_bench.cpp LIBS idler_form)
endif()
