-- The places' demo rows: Brazil and its neighbours, some states, seventeen cities at their real
-- coordinates (Campinas has the demo street map "CAMPINAS"), reference-point types and points
-- near the cities. Campinas's map, the reference points and the city search by "SP" are good
-- places to start. The keys drawn from here on lie above the demo's codes.

INSERT INTO pais (cdPais, dsNomePais, dsMascaraCPF, dsMascaraPlaca) VALUES
    (1, 'BRASIL', '999.999.999-99', 'aaaaaaa'),
    (2, 'ARGENTINA', '99.999.999', 'aaaaaaa'),
    (3, 'PARAGUAI', '9.999.999', 'aaaaaaa'),
    (4, 'URUGUAI', '9.999.999-9', 'aaaaaaa'),
    (5, 'BOLÍVIA', NULL, 'aaaaaaa'),
    (6, 'PERU', NULL, 'aaaaaaa'),
    (7, 'COLÔMBIA', NULL, 'aaaaaaa'),
    (8, 'VENEZUELA', NULL, 'aaaaaaa'),
    (9, 'GUIANA', NULL, 'aaaaaaa'),
    (10, 'SURINAME', NULL, 'aaaaaaa'),
    (11, 'GUIANA FRANCESA', NULL, 'aaaaaaa');

INSERT INTO estado (cdUF, cdPais, dsNomeUF, dsSiglaUF) VALUES
    (26, 1, 'PERNAMBUCO', 'PE'), (29, 1, 'BAHIA', 'BA'), (31, 1, 'MINAS GERAIS', 'MG'),
    (33, 1, 'RIO DE JANEIRO', 'RJ'), (35, 1, 'SÃO PAULO', 'SP'), (41, 1, 'PARANÁ', 'PR'),
    (42, 1, 'SANTA CATARINA', 'SC'), (43, 1, 'RIO GRANDE DO SUL', 'RS'),
    (50, 1, 'MATO GROSSO DO SUL', 'MS'), (52, 1, 'GOIÁS', 'GO'), (53, 1, 'DISTRITO FEDERAL', 'DF'),
    (901, 2, 'MISIONES', 'MI'), (902, 3, 'ALTO PARANÁ', 'AP');

INSERT INTO CIDADE (cdCid, CDUF, DSNOMECID, NRDDD, FLDESATIVARCIDADE, dsSiglaCidade, flCapInt,
    vlLat, vlLong) VALUES
    (3550308, 35, 'SÃO PAULO', '11', 0, 'SAO', 1, -23.5505, -46.6333),
    (3518800, 35, 'GUARULHOS', '11', 0, 'GRU', 0, -23.4543, -46.5337),
    (3548708, 35, 'SÃO BERNARDO DO CAMPO', '11', 0, 'SBC', 0, -23.6914, -46.5646),
    (3509502, 35, 'CAMPINAS', '19', 0, 'CPQ', 0, -22.9056, -47.0608),
    (3501608, 35, 'AMERICANA', '19', 1, 'AME', 0, -22.7392, -47.3311),
    (3304557, 33, 'RIO DE JANEIRO', '21', 0, 'RIO', 1, -22.9068, -43.1729),
    (3106200, 31, 'BELO HORIZONTE', '31', 0, 'BHZ', 1, -19.9167, -43.9345),
    (4106902, 41, 'CURITIBA', '41', 0, 'CWB', 1, -25.4284, -49.2733),
    (4205407, 42, 'FLORIANÓPOLIS', '48', 0, 'FLN', 1, -27.5954, -48.5480),
    (4314902, 43, 'PORTO ALEGRE', '51', 0, 'POA', 1, -30.0346, -51.2177),
    (5208707, 52, 'GOIÂNIA', '62', 0, 'GYN', 1, -16.6869, -49.2648),
    (2927408, 29, 'SALVADOR', '71', 0, 'SSA', 1, -12.9714, -38.5014),
    (2611606, 26, 'RECIFE', '81', 0, 'REC', 1, -8.0476, -34.8770),
    (5002704, 50, 'CAMPO GRANDE', '67', 0, 'CGR', 1, -20.4697, -54.6201),
    (5300108, 53, 'BRASÍLIA', '61', 0, 'BSB', 1, -15.7939, -47.8828),
    (9010001, 901, 'POSADAS', NULL, 0, 'PSS', 1, -27.3671, -55.8961),
    (9020001, 902, 'CIUDAD DEL ESTE', NULL, 0, 'CDE', 1, -25.5097, -54.6111);

INSERT INTO CIDADEMAPAS (CDCID, MAPA) VALUES (3509502, 'CAMPINAS');

INSERT INTO tipoPtoRef (cdtiporef, dstiporef) VALUES
    (1, 'POSTO POLICIAL'), (2, 'PEDÁGIO'), (3, 'BALANÇA'), (4, 'TREVO'), (5, 'PONTE'),
    (6, 'FRONTEIRA');

INSERT INTO PontoRef (cdref, dsnome, cdtiporef, vllat, vllong, vlkm, cdop) VALUES
    (1, 'PEDÁGIO CAIEIRAS - BANDEIRANTES', 2, -23.3608, -46.7736, 26, 1),
    (2, 'PEDÁGIO VALINHOS - ANHANGUERA', 2, -22.9831, -46.9942, 82, 1),
    (3, 'POSTO PRF DUTRA - GUARULHOS', 1, -23.4389, -46.4861, 210, 1),
    (4, 'TREVO DE AMERICANA - ANHANGUERA', 4, -22.7275, -47.2869, 118, 1),
    (5, 'BALANÇA DE SUMARÉ - ANHANGUERA', 3, -22.8411, -47.2172, 107, 1),
    (6, 'POSTO PRF BR-116 - CURITIBA', 1, -25.4695, -49.2177, 111, 1),
    (7, 'PONTE DA AMIZADE', 6, -25.5095, -54.6006, NULL, 1),
    (8, 'PONTE RIO-NITERÓI', 5, -22.8697, -43.1581, 321, 1);

INSERT INTO Contador (nmCampo, vlContador) VALUES ('CDCID', 9900000), ('CDREF', 100);

-- Streets the address search finds in the demo; the other cities are found by their name.
INSERT INTO EnderecoConhecido (cdEndereco, dsEnderecoCompleto, dsRua, nrRua, dsBairro, dsCidade,
    dsSubRegiao, dsRegiao, dsEstado, dsSiglaEstado, dsPais, dsSiglaPais, dsCep, vlLatitude,
    vlLongitude) VALUES
    (1, 'Avenida Paulista, 1578 - Bela Vista, São Paulo - SP, 01310-200, Brasil',
     'Avenida Paulista', '1578', 'Bela Vista', 'São Paulo', 'São Paulo', 'Sudeste', 'São Paulo',
     'SP', 'Brasil', 'BR', '01310-200', -23.561414, -46.655881),
    (2, 'Avenida Paulista, 900 - Bela Vista, São Paulo - SP, 01310-100, Brasil',
     'Avenida Paulista', '900', 'Bela Vista', 'São Paulo', 'São Paulo', 'Sudeste', 'São Paulo',
     'SP', 'Brasil', 'BR', '01310-100', -23.566498, -46.651936),
    (3, 'Rua Augusta, 1508 - Consolação, São Paulo - SP, 01304-001, Brasil', 'Rua Augusta',
     '1508', 'Consolação', 'São Paulo', 'São Paulo', 'Sudeste', 'São Paulo', 'SP', 'Brasil',
     'BR', '01304-001', -23.558890, -46.660170),
    (4, 'Rua Barão de Jaguara, 1000 - Centro, Campinas - SP, 13015-002, Brasil',
     'Rua Barão de Jaguara', '1000', 'Centro', 'Campinas', 'Campinas', 'Sudeste', 'São Paulo',
     'SP', 'Brasil', 'BR', '13015-002', -22.905600, -47.058300),
    (5, 'Avenida Norte-Sul, 500 - Cambuí, Campinas - SP, 13025-320, Brasil', 'Avenida Norte-Sul',
     '500', 'Cambuí', 'Campinas', 'Campinas', 'Sudeste', 'São Paulo', 'SP', 'Brasil', 'BR',
     '13025-320', -22.893900, -47.048300),
    (6, 'Avenida Atlântica, 1702 - Copacabana, Rio de Janeiro - RJ, 22021-001, Brasil',
     'Avenida Atlântica', '1702', 'Copacabana', 'Rio de Janeiro', 'Rio de Janeiro', 'Sudeste',
     'Rio de Janeiro', 'RJ', 'Brasil', 'BR', '22021-001', -22.966700, -43.178300),
    (7, 'Rua XV de Novembro, 700 - Centro, Curitiba - PR, 80020-310, Brasil',
     'Rua XV de Novembro', '700', 'Centro', 'Curitiba', 'Curitiba', 'Sul', 'Paraná', 'PR',
     'Brasil', 'BR', '80020-310', -25.430000, -49.267800);
