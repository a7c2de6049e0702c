if(TARGET idler_form AND TARGET form_webp)
  toys_bench(clip_bench SOURCES clip_bench.cpp LIBS idler_form form_webp)
endif()
