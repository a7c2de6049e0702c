toys_bench(vorn_bench SOURCES vorn_bench.cpp LIBS vorn_form)
