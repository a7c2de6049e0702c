if(TARGET yoyo_dialog)
  toys_bench(yoyo_bench SOURCES yoyo_bench.cpp LIBS yoyo_dialog)
endif()
