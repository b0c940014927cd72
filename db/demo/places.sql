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

-- Support points: their types, thirty points around the cities above (fuel stations,
-- restaurants, hotels, police posts), and customer 101 (ALIMENTOS BOA MESA) with route 1 using
-- some of them and a short list of its own. "POSTO & CONVENIÊNCIA" names show the Autotrac
-- export's replacement of "&".
INSERT INTO TIPOPONTOAPOIO (cdtipoapoio, dstipoapoio) VALUES
    (1, 'POSTO DE COMBUSTIVEL'), (2, 'RESTAURANTE'), (3, 'HOTEL'),
    (4, 'POLÍCIA RODOVIÁRIA FEDERAL'), (5, 'BORRACHARIA'), (6, 'OFICINA MECÂNICA'),
    (7, 'ESTACIONAMENTO'), (11, 'POLÍCIA MILITAR'), (12, 'POLÍCIA CIVIL'),
    (14, 'POLÍCIA RODOVIÁRIA ESTADUAL');
INSERT INTO PONTOAPOIO (cdapoio, dsrazaosoc, dsfantasia, nrcgc, flsituacao, cdtipoapoio,
    dsrua, nrnum, dsbairro, nrcep, cdcid, vllat, vllong, nrfone1, cdop, cdopincl, dtincl,
    flexistepc, flinternet, flativo) VALUES
    (1, 'AUTO POSTO SÃO PAULO LTDA', 'AUTO POSTO SÃO PAULO', '10001371000101', 1, 1, 'RODOVIA KM 17', '1', 'ZONA RURAL', NULL, 3550308, -23.5815, -46.6063, '1190011001', 1, 1, GETDATE(), 0, 1, 1),
    (2, 'RESTAURANTE DA ESTRADA SÃO PAULO LTDA', 'RESTAURANTE DA ESTRADA SÃO PAULO', '10002742000102', 2, 2, 'RODOVIA KM 24', '2', 'ZONA RURAL', NULL, 3550308, -23.5505, -46.6333, '1190021002', 1, 1, GETDATE(), 0, 1, 1),
    (3, 'POSTO & CONVENIÊNCIA SÃO PAULO LTDA', 'POSTO & CONVENIÊNCIA SÃO PAULO', '10004113000103', 3, 1, 'RODOVIA KM 31', '3', 'ZONA RURAL', NULL, 3550308, -23.5195, -46.6603, '1190031003', 1, 1, GETDATE(), 0, 1, 1),
    (4, 'RESTAURANTE DA ESTRADA GUARULHOS LTDA', 'RESTAURANTE DA ESTRADA GUARULHOS', '10005484000104', 4, 2, 'RODOVIA KM 38', '4', 'ZONA RURAL', NULL, 3518800, -23.4733, -46.5157, '1190041004', 1, 1, GETDATE(), 0, 1, 1),
    (5, 'POSTO & CONVENIÊNCIA GUARULHOS LTDA', 'POSTO & CONVENIÊNCIA GUARULHOS', '10006855000105', 3, 1, 'RODOVIA KM 45', '5', 'ZONA RURAL', NULL, 3518800, -23.4423, -46.5427, '1190051005', 1, 1, GETDATE(), 0, 1, 1),
    (6, 'HOTEL DO VIAJANTE GUARULHOS LTDA', 'HOTEL DO VIAJANTE GUARULHOS', '10008226000106', 1, 3, 'RODOVIA KM 52', '6', 'ZONA RURAL', NULL, 3518800, -23.4113, -46.5697, '1190061006', 1, 1, GETDATE(), 0, 1, 1),
    (7, 'POSTO & CONVENIÊNCIA CAMPINAS LTDA', 'POSTO & CONVENIÊNCIA CAMPINAS', '10009597000107', 2, 1, 'RODOVIA KM 59', '7', 'ZONA RURAL', NULL, 3509502, -22.9126, -47.0338, '1990071007', 1, 1, GETDATE(), 0, 1, 1),
    (8, 'HOTEL DO VIAJANTE CAMPINAS LTDA', 'HOTEL DO VIAJANTE CAMPINAS', '10010968000108', 3, 3, 'RODOVIA KM 66', '8', 'ZONA RURAL', NULL, 3509502, -22.8816, -47.0608, '1990081008', 1, 1, GETDATE(), 0, 1, 1),
    (9, 'DEPARTAMENTO DE POLÍCIA RODOVIÁRIA FEDERAL', 'PRF CAMPINAS', NULL, 4, 4, 'RODOVIA KM 73', '9', 'ZONA RURAL', NULL, 3509502, -22.8506, -47.0878, '1990091009', 1, 1, GETDATE(), 0, 1, 1),
    (10, 'HOTEL DO VIAJANTE RIO DE JANEIRO LTDA', 'HOTEL DO VIAJANTE RIO DE JANEIRO', '10013710000110', 3, 3, 'RODOVIA KM 80', '10', 'ZONA RURAL', NULL, 3304557, -22.9378, -43.1549, '2190101010', 1, 1, GETDATE(), 0, 1, 1),
    (11, 'DEPARTAMENTO DE POLÍCIA RODOVIÁRIA FEDERAL', 'PRF RIO DE JANEIRO', NULL, 1, 4, 'RODOVIA KM 87', '11', 'ZONA RURAL', NULL, 3304557, -22.9068, -43.1819, '2190111011', 1, 1, GETDATE(), 0, 1, 1),
    (12, 'AUTO POSTO RIO DE JANEIRO LTDA', 'AUTO POSTO RIO DE JANEIRO', '10016452000112', 2, 1, 'RODOVIA KM 94', '12', 'ZONA RURAL', NULL, 3304557, -22.8758, -43.2089, '2190121012', 1, 1, GETDATE(), 0, 1, 1),
    (13, 'DEPARTAMENTO DE POLÍCIA RODOVIÁRIA FEDERAL', 'PRF BELO HORIZONTE', NULL, 3, 4, 'RODOVIA KM 101', '13', 'ZONA RURAL', NULL, 3106200, -19.9357, -43.9075, '3190131013', 1, 1, GETDATE(), 0, 1, 1),
    (14, 'AUTO POSTO BELO HORIZONTE LTDA', 'AUTO POSTO BELO HORIZONTE', '10019194000114', 4, 1, 'RODOVIA KM 108', '14', 'ZONA RURAL', NULL, 3106200, -19.9047, -43.9345, '3190141014', 1, 1, GETDATE(), 0, 1, 1),
    (15, 'RESTAURANTE DA ESTRADA BELO HORIZONTE LTDA', 'RESTAURANTE DA ESTRADA BELO HORIZONTE', '10020565000115', 3, 2, 'RODOVIA KM 115', '15', 'ZONA RURAL', NULL, 3106200, -19.8737, -43.9615, '3190151015', 1, 1, GETDATE(), 0, 1, 1),
    (16, 'AUTO POSTO CURITIBA LTDA', 'AUTO POSTO CURITIBA', '10021936000116', 1, 1, 'RODOVIA KM 122', '16', 'ZONA RURAL', NULL, 4106902, -25.4354, -49.2553, '4190161016', 1, 1, GETDATE(), 0, 1, 1),
    (17, 'RESTAURANTE DA ESTRADA CURITIBA LTDA', 'RESTAURANTE DA ESTRADA CURITIBA', '10023307000117', 2, 2, 'RODOVIA KM 129', '17', 'ZONA RURAL', NULL, 4106902, -25.4044, -49.2823, '4190171017', 1, 1, GETDATE(), 0, 1, 1),
    (18, 'POSTO & CONVENIÊNCIA CURITIBA LTDA', 'POSTO & CONVENIÊNCIA CURITIBA', '10024678000118', 3, 1, 'RODOVIA KM 136', '18', 'ZONA RURAL', NULL, 4106902, -25.3734, -49.3093, '4190181018', 1, 1, GETDATE(), 0, 1, 1),
    (19, 'RESTAURANTE DA ESTRADA PORTO ALEGRE LTDA', 'RESTAURANTE DA ESTRADA PORTO ALEGRE', '10026049000119', 4, 2, 'RODOVIA KM 143', '19', 'ZONA RURAL', NULL, 4314902, -30.0656, -51.1907, '5190191019', 1, 1, GETDATE(), 0, 1, 1),
    (20, 'POSTO & CONVENIÊNCIA PORTO ALEGRE LTDA', 'POSTO & CONVENIÊNCIA PORTO ALEGRE', '10027420000120', 3, 1, 'RODOVIA KM 150', '20', 'ZONA RURAL', NULL, 4314902, -30.0346, -51.2177, '5190201020', 1, 1, GETDATE(), 0, 1, 1),
    (21, 'HOTEL DO VIAJANTE PORTO ALEGRE LTDA', 'HOTEL DO VIAJANTE PORTO ALEGRE', '10028791000121', 1, 3, 'RODOVIA KM 157', '21', 'ZONA RURAL', NULL, 4314902, -30.0036, -51.2447, '5190211021', 1, 1, GETDATE(), 0, 1, 1),
    (22, 'POSTO & CONVENIÊNCIA GOIÂNIA LTDA', 'POSTO & CONVENIÊNCIA GOIÂNIA', '10030162000122', 2, 1, 'RODOVIA KM 164', '22', 'ZONA RURAL', NULL, 5208707, -16.7059, -49.2468, '6290221022', 1, 1, GETDATE(), 0, 1, 1),
    (23, 'HOTEL DO VIAJANTE GOIÂNIA LTDA', 'HOTEL DO VIAJANTE GOIÂNIA', '10031533000123', 3, 3, 'RODOVIA KM 171', '23', 'ZONA RURAL', NULL, 5208707, -16.6749, -49.2738, '6290231023', 1, 1, GETDATE(), 0, 1, 1),
    (24, 'DEPARTAMENTO DE POLÍCIA RODOVIÁRIA FEDERAL', 'PRF GOIÂNIA', NULL, 4, 4, 'RODOVIA KM 178', '24', 'ZONA RURAL', NULL, 5208707, -16.6439, -49.3008, '6290241024', 1, 1, GETDATE(), 0, 1, 1),
    (25, 'HOTEL DO VIAJANTE BRASÍLIA LTDA', 'HOTEL DO VIAJANTE BRASÍLIA', '10034275000125', 3, 3, 'RODOVIA KM 185', '25', 'ZONA RURAL', NULL, 5300108, -15.8009, -47.8558, '6190251025', 1, 1, GETDATE(), 0, 1, 1),
    (26, 'DEPARTAMENTO DE POLÍCIA RODOVIÁRIA FEDERAL', 'PRF BRASÍLIA', NULL, 1, 4, 'RODOVIA KM 192', '26', 'ZONA RURAL', NULL, 5300108, -15.7699, -47.8828, '6190261026', 1, 1, GETDATE(), 0, 1, 1),
    (27, 'AUTO POSTO BRASÍLIA LTDA', 'AUTO POSTO BRASÍLIA', '10037017000127', 2, 1, 'RODOVIA KM 199', '27', 'ZONA RURAL', NULL, 5300108, -15.7389, -47.9098, '6190271027', 1, 1, GETDATE(), 0, 1, 1),
    (28, 'DEPARTAMENTO DE POLÍCIA RODOVIÁRIA FEDERAL', 'PRF SÃO BERNARDO DO CAMPO', NULL, 3, 4, 'RODOVIA KM 206', '28', 'ZONA RURAL', NULL, 3548708, -23.7224, -46.5466, '1190281028', 1, 1, GETDATE(), 0, 1, 1),
    (29, 'AUTO POSTO SÃO BERNARDO DO CAMPO LTDA', 'AUTO POSTO SÃO BERNARDO DO CAMPO', '10039759000129', 4, 1, 'RODOVIA KM 213', '29', 'ZONA RURAL', NULL, 3548708, -23.6914, -46.5736, '1190291029', 1, 1, GETDATE(), 0, 1, 1),
    (30, 'RESTAURANTE DA ESTRADA SÃO BERNARDO DO CAMPO LTDA', 'RESTAURANTE DA ESTRADA SÃO BERNARDO DO CAMPO', '10041130000130', 3, 2, 'RODOVIA KM 220', '30', 'ZONA RURAL', NULL, 3548708, -23.6604, -46.6006, '1190301030', 1, 1, GETDATE(), 0, 1, 1);
INSERT INTO ROTACLI (cdcli, cdrota, cdrotacli, flativo, flApenasPontoRota, cdop, cdopincl,
    dtincl) VALUES (101, 1, 'SP-RJ', 1, 0, 1, 1, GETDATE()), (101, 2, 'SP-CWB', 0, 0, 1, 1, GETDATE());
INSERT INTO PONTOSROTACLI (CDPONTOROTACLI, CDCLI, CDROTA, CDAPOIO, FLPARADA, VLSEQ, CDOP, DTINCL)
VALUES (1, 101, 1, 1, 1, 10001, 1, GETDATE()), (2, 101, 1, 3, 2, 10002, 1, GETDATE()),
    (3, 101, 1, 4, 1, 20001, 1, GETDATE()), (4, 101, 1, 10, 1, 20002, 1, GETDATE()),
    (5, 101, 1, 12, 1, 30001, 1, GETDATE()), (6, 101, 2, 16, 1, 10001, 1, GETDATE());
INSERT INTO PONTOAPOIOCLIENTE (cdcli, cdapoio, flParada, flAtivo, cdOp, dtIncl) VALUES
    (101, 2, 1, 1, 1, GETDATE()), (102, 7, 1, 1, 1, GETDATE());
INSERT INTO Contador (nmCampo, vlContador) VALUES ('CDAPOIO', 100), ('CDPONTOROTACLI', 100);
-- The stretches of routes 1 and 2 (trips.sql) and the support points along them; customer 101's
-- default stop rules for fuel stations and restaurants.
INSERT INTO TRECHOSROTA (CDTRECHO, CDROTA, VLSEQ) VALUES (1, 1, 1), (2, 1, 2), (3, 1, 3),
    (4, 2, 1);
INSERT INTO PONTOSTRECHO (CDPONTO, CDTRECHO, VLSEQ, FLTIPOPONTO, CDAPOIO, CDOP, DTINCL) VALUES
    (1, 1, 1, 1, 1, 1, GETDATE()), (2, 1, 2, 1, 3, 1, GETDATE()), (3, 2, 1, 1, 4, 1, GETDATE()),
    (4, 2, 2, 1, 10, 1, GETDATE()), (5, 3, 1, 1, 12, 1, GETDATE()), (6, 3, 7, 1, 29, 1, GETDATE()),
    (7, 4, 1, 1, 16, 1, GETDATE());
INSERT INTO TIPOPONTOAPOIOCLIENTE (CdCli, cdTipoApoio, hrMaxPermanencia, hrIniPermitido,
    hrFimPermitido, dtIncl, cdOpIncl) VALUES (101, 1, '00:30', '05:00', '23:00', GETDATE(), 1),
    (101, 2, '01:00', '06:00', '22:00', GETDATE(), 1);
INSERT INTO PONTOAPOIOCLIENTE (cdcli, cdapoio, flParada, flAtivo, cdOp, dtIncl) VALUES
    (101, 3, 2, 1, 1, GETDATE()), (101, 4, 1, 1, 1, GETDATE());
INSERT INTO Contador (nmCampo, vlContador) VALUES ('CDPONTO', 100);
-- The stretches' names and the reasons for changing a customer's route.
INSERT INTO TRECHO (CDTRECHO, DSTRECHO, FLALTERACAO) VALUES
    (1, 'SÃO PAULO - SÃO JOSÉ DOS CAMPOS', 0), (2, 'SÃO JOSÉ DOS CAMPOS - RESENDE', 0),
    (3, 'RESENDE - RIO DE JANEIRO', 0), (4, 'CAMPINAS - JUNDIAÍ', 0);
INSERT INTO COMBOFIXA (dsChave, cdCodigo, dsDesc) VALUES ('MOTALTERROTA', 1, 'ALTERAÇÃO DE TRAJETO'),
    ('MOTALTERROTA', 2, 'PEDIDO DO CLIENTE'), ('MOTALTERROTA', 3, 'ROTA DESATIVADA');
