if(TARGET curlicue_form)
  toys_bench(curlicue_bench SOURCES curlicue_bench.cpp LIBS curlicue_form)
endif()
