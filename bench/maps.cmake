# The nearby-stretch search of a support point over 100,000 path points in 2,000 stretches,
# against a linear scan of the same points read through the connection, in the same run.
kdv_bench(bench_maps SOURCES maps/bench_trechos.cpp LIBS kdv_maps_places kdv_db)
# Linking all of 2,000 listed support points to a customer, with their route stops, against the
# same rows written by plain prepared inserts in one transaction, in the same run.
kdv_bench(bench_maps_vinculo SOURCES maps/bench_vincula_pontos.cpp LIBS kdv_maps_customer kdv_db)
# A viewport redraw of a 5,000-point route in the route-stretch controller's work layer against a
# plain QPainter loop drawing the same figures, in the same run; the route's rebuild beside it.
kdv_bench(bench_maps_rota_vetorial SOURCES maps/bench_rota_vetorial.cpp LIBS kdv_maps_vector)
# A full redraw of the vector-map point window over 20,000 roads styled from their attribute table
# and 5,000 city points, against a plain QPainter loop drawing the same lines and points.
kdv_bench(bench_maps_mapa_ponto SOURCES maps/bench_mapa_ponto.cpp LIBS kdv_maps_vector kdv_db)
