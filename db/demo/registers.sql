-- The registers' demo rows: every lookup list, about ten drivers, customers with active and
-- inactive contracts, the tracking companies 17803, 211 and 37206, an ordinary company, eight
-- vehicles, customer links, a research group, research requests and one person's consultation
-- rows. Try CPF 123.456.789-09 (person 1) or plate ABC1D23 (vehicle 1); person 10 and
-- vehicle 7 have the fullest data. Dates are relative to the day the demo is built; the
-- research dates fall on a midnight so that the requests concluded on them match exactly.
-- The cities they refer to are in places.sql.

-- Person lookup lists.
INSERT INTO orgaoemisrg (cdOrgaEmisRG, dsNomeCurto, dsOrgaEmisRG) VALUES
    (1, 'SSP', 'SECRETARIA DE SEGURANÇA PÚBLICA'), (2, 'DETRAN', 'DEPARTAMENTO DE TRÂNSITO'),
    (3, 'PC', 'POLÍCIA CIVIL'), (4, 'IFP', 'INSTITUTO FÉLIX PACHECO');

INSERT INTO EstadoCivil (cdEstCivil, dsEstCivil) VALUES
    (1, 'SOLTEIRO(A)'), (2, 'CASADO(A)'), (3, 'DIVORCIADO(A)'), (4, 'VIÚVO(A)'),
    (5, 'UNIÃO ESTÁVEL');

INSERT INTO Profissao (CdProfis, dsProfis) VALUES
    (1, 'MOTORISTA'), (2, 'AJUDANTE'), (3, 'AGENTE DE ESCOLTA'), (4, 'EMPRESÁRIO');

INSERT INTO VOVEntidadeMOPP (cdEntidadeMOPP, dsNome) VALUES
    (1, 'SEST SENAT'), (2, 'SENAI'), (3, 'AUTOESCOLA CAMINHO CERTO');

INSERT INTO TipoRelacionamento (cdTipoRelac, dsTipoRelac) VALUES
    (1, 'PAI'), (2, 'MÃE'), (3, 'IRMÃO(Ã)'), (4, 'CÔNJUGE'), (5, 'AMIGO(A)'),
    (6, 'EX-EMPREGADOR');

INSERT INTO banco (nrBanco, dsBanco) VALUES
    ('001', 'BANCO DO BRASIL'), ('033', 'SANTANDER'), ('104', 'CAIXA ECONÔMICA FEDERAL'),
    ('237', 'BRADESCO'), ('341', 'ITAÚ UNIBANCO');

-- Vehicle lookup lists.
INSERT INTO MarcaVeic (cdMarcaVeic, dsMarcaVeic, flAtivo) VALUES
    (1, 'SCANIA', 1), (2, 'VOLVO', 1), (3, 'MERCEDES-BENZ', 1), (4, 'VOLKSWAGEN', 1),
    (5, 'FORD', 0), (6, 'RANDON', 1), (7, 'FACCHINI', 1);

INSERT INTO ModeloVeic (cdModVeic, cdMarcaVeic, dsModVeic, flAtivo) VALUES
    (1, 1, 'R 450', 1), (2, 1, 'G 410', 1), (3, 2, 'FH 540', 1), (4, 2, 'VM 270', 1),
    (5, 3, 'ACTROS 2651', 1), (6, 3, 'ATEGO 2426', 1), (7, 4, 'CONSTELLATION 24.280', 1),
    (8, 4, 'DELIVERY 11.180', 1), (9, 6, 'SR BA 3E', 1), (10, 7, 'SRF 3E', 1),
    (11, 1, 'P 310', 0), (12, 5, 'CARGO 2429', 1);

INSERT INTO TipoComb (cdTpComb, dsTpComb) VALUES
    (1, 'DIESEL'), (2, 'DIESEL S10'), (3, 'GASOLINA'), (4, 'ETANOL'), (5, 'GNV');

INSERT INTO TipoVeic (cdTpVeic, dsTpVeic, flAtivo) VALUES
    (1, 'CAVALO MECÂNICO', 1), (2, 'TRUCK', 1), (3, 'TOCO', 1), (4, 'CARRETA', 1),
    (5, 'VUC', 1), (6, 'UTILITÁRIO', 0), (7, 'BITREM', 1);

INSERT INTO TipoCarroceria (cdTipoCar, dsTipoCar, flAtivo) VALUES
    (1, 'BAÚ', 1), (2, 'SIDER', 1), (3, 'GRANELEIRA', 1), (4, 'BAÚ FRIGORÍFICO', 1),
    (5, 'TANQUE', 1), (6, 'PORTA-CONTÊINER', 1), (7, 'GAIOLA', 0);

INSERT INTO VeicCarroceria (cdTpVeic, cdTipoCar, flAtivo) VALUES
    (2, 1, 1), (2, 2, 1), (2, 4, 1), (3, 1, 1), (3, 4, 1), (4, 1, 1), (4, 2, 1), (4, 3, 1),
    (4, 4, 1), (4, 5, 1), (4, 6, 1), (5, 1, 1), (5, 4, 1), (7, 3, 1), (7, 5, 1), (4, 7, 0);

INSERT INTO Cor (cdCor, dsCor) VALUES
    (1, 'BRANCA'), (2, 'PRETA'), (3, 'PRATA'), (4, 'VERMELHA'), (5, 'AZUL'), (6, 'AMARELA'),
    (7, 'VERDE');

-- Types 19 and 47 are console terminals.
INSERT INTO TipoAcessorio (cdTpAcess, dsTpAcess, flAtivo) VALUES
    (1, 'TRAVA DE BAÚ', 1), (2, 'SENSOR DE PORTA DO BAÚ', 1), (3, 'BOTÃO DE PÂNICO', 1),
    (5, 'SIRENE', 1), (6, 'BLOQUEADOR DE COMBUSTÍVEL', 1), (7, 'SENSOR DE DESENGATE', 1),
    (8, 'TRAVA DE QUINTA RODA', 1), (9, 'ISCA', 0), (19, 'TERMINAL DE CONSOLE', 1),
    (47, 'TERMINAL DE CONSOLE COM TELA', 1);

INSERT INTO VeicAcessorios (cdTpVeic, cdTpAcess, flAtivo) VALUES
    (1, 3, 1), (1, 6, 1), (1, 7, 1), (1, 8, 1), (1, 19, 1), (1, 47, 1),
    (2, 3, 1), (2, 5, 1), (2, 6, 1), (2, 19, 1),
    (3, 3, 1), (3, 6, 1), (3, 19, 1),
    (4, 7, 1),
    (5, 3, 1), (5, 6, 1), (5, 19, 1),
    (7, 3, 1), (7, 6, 1), (7, 8, 1), (7, 19, 1), (7, 47, 1), (7, 9, 0);

INSERT INTO TipoCarroceriaAcessorio (cdTipoCar, cdTpAcess, flAtivo) VALUES
    (1, 1, 1), (1, 2, 1), (4, 1, 1), (4, 2, 1), (2, 2, 1), (5, 5, 1);

INSERT INTO NivelSeg (cdEmpRastrea, nrNivelSeg, dsNivelSeg) VALUES
    (17803, '0', 'PADRÃO'), (17803, '06', 'INTELIGENTE'), (17803, '08', 'INTELIGENTE PLUS'),
    (211, '1', 'BÁSICO'), (211, '2', 'AVANÇADO'),
    (37206, 'A', 'NÍVEL A'), (37206, 'B', 'NÍVEL B');

INSERT INTO COMBOFIXA (dsChave, cdCodigo, dsDesc) VALUES
    ('SENSOR', 1, 'PORTA DO MOTORISTA'), ('SENSOR', 2, 'PORTA DO CARONA'),
    ('SENSOR', 3, 'PORTA DO BAÚ'), ('SENSOR', 4, 'IGNIÇÃO'), ('SENSOR', 5, 'ENGATE'),
    ('ATUADOR', 1, 'BLOQUEIO DE COMBUSTÍVEL'), ('ATUADOR', 2, 'SIRENE'),
    ('ATUADOR', 3, 'TRAVA DE BAÚ');

-- Persons 1 to 10 are drivers (4: licence expired; 5: no licence row); 11 is a helper. Person
-- 10 is also the customer whose monitorings the command demo (tech.sql) runs.
INSERT INTO CADASTROPFJ (CdPFJ, flTipoPessoa, nrCGCCPF, dsNome, dsRua, nrRua, dsBairro, nrCEP,
    CdCid, nrDDD1, nrFone1, nrDDD2, nrFone2, dsemail, cdPaisOrigem, DtIncl, DtAlter, CdOp) VALUES
    (1, 'F', '12345678909', 'JOÃO CARLOS PEREIRA', 'RUA DAS PALMEIRAS', '120', 'CENTRO',
     '01001000', 3550308, '11', '33334444', '11', '988887777', NULL, 1, GETDATE(), NULL, 1),
    (2, 'F', '23456789173', 'MARIA APARECIDA SOUZA', 'AVENIDA BRASIL', '4500', 'JARDIM AMÉRICA',
     '13010000', 3509502, '19', '32325555', '19', '991112222', NULL, 1, GETDATE(), NULL, 1),
    (3, 'F', '34567891228', 'ANTÔNIO MARCOS OLIVEIRA', 'RUA SETE DE SETEMBRO', '77', 'CENTRO',
     '80060070', 4106902, '41', '30301010', NULL, NULL, NULL, 1, GETDATE(), NULL, 1),
    (4, 'F', '45678912364', 'JOSÉ ROBERTO ALVES', 'RUA DO COMÉRCIO', '15', 'VILA NOVA',
     '30110000', 3106200, '31', '32224444', '31', '999990000', NULL, 1, GETDATE(), NULL, 1),
    (5, 'F', '56789123482', 'FRANCISCO DAS CHAGAS LIMA', 'RUA CHILE', '300', 'COMÉRCIO',
     '40020000', 2927408, '71', '33216655', NULL, NULL, NULL, 1, GETDATE(), NULL, 1),
    (6, 'F', '67891234582', 'PAULO HENRIQUE COSTA', 'RUA GOIÁS', '88', 'SETOR CENTRAL',
     '74005010', 5208707, '62', '32123434', '62', '981234567', NULL, 1, GETDATE(), NULL, 1),
    (7, 'F', '78912345664', 'CARLOS EDUARDO RIBEIRO', 'AVENIDA IPIRANGA', '1200', 'AZENHA',
     '90160090', 4314902, '51', '33332222', '51', '999887766', NULL, 1, GETDATE(), NULL, 1),
    (8, 'F', '89123456728', 'LUIZ FERNANDO GOMES', 'RUA FELIPE SCHMIDT', '45', 'CENTRO',
     '88010000', 4205407, '48', '32241100', NULL, NULL, NULL, 1, GETDATE(), NULL, 1),
    (9, 'F', '91234567873', 'ANDERSON SILVA SANTOS', 'RUA DA ASSEMBLEIA', '10', 'CENTRO',
     '20011000', 3304557, '21', '25556677', '21', '988776655', NULL, 1, GETDATE(), NULL, 1),
    (10, 'F', '13579246828', 'RAFAEL DE ALMEIDA MARTINS', 'RUA DOM PEDRO II', '250',
     'VILA GALVÃO', '07053000', 3518800, '11', '24446688', '11', '977665544',
     'rafael.martins@exemplo.com.br', 1, GETDATE(), NULL, 1),
    (11, 'F', '24681357928', 'ANA PAULA RODRIGUES', 'RUA MARECHAL DEODORO', '600', 'CENTRO',
     '09710000', 3548708, '11', '41225566', NULL, NULL, NULL, 1, GETDATE(), NULL, 1);

-- Birth dates fall on a fixed day of a year counted back from today.
INSERT INTO PF (CdPFJ, nrIdent, cdOrgaEmisRG, DtExped, cdEstCivil, DtNasc, CdCid, CdProfis,
    dsPai, dsMae, flSitResid, nrAnoResid, nrMesResid, flSexo, CdPaisNac, flSitPF, dtUltPesq,
    vlDiasExpir, DtIncl, CdOp) VALUES
    (1, '123456789', 1, DATEADD(year, -20, GETDATE()), 2, DATEADD(year, -42, GETDATE()),
     3550308, 1, 'CARLOS PEREIRA', 'ANA MARIA PEREIRA', 0, 10, 2, 'M', 1, 2,
     DATEADD(day, -60, GETDATE()), 365, GETDATE(), 1),
    (2, '234567891', 1, DATEADD(year, -15, GETDATE()), 1, DATEADD(year, -35, GETDATE()),
     3509502, 1, 'JOSÉ SOUZA', 'APARECIDA SOUZA', 1, 3, 0, 'F', 1, 0, NULL, NULL, GETDATE(), 1),
    (3, '345678912', 3, DATEADD(year, -25, GETDATE()), 2, DATEADD(year, -51, GETDATE()),
     4106902, 1, 'MARCOS OLIVEIRA', 'TEREZA OLIVEIRA', 0, 20, 0, 'M', 1, 2,
     DATEADD(day, -90, GETDATE()), 365, GETDATE(), 1),
    (4, '456789123', 1, DATEADD(year, -18, GETDATE()), 3, DATEADD(year, -47, GETDATE()),
     3106200, 1, 'ROBERTO ALVES', 'LÚCIA ALVES', 1, 5, 6, 'M', 1, 2,
     DATEADD(day, -400, GETDATE()), 365, GETDATE(), 1),
    (5, '567891234', 4, DATEADD(year, -10, GETDATE()), 1, DATEADD(year, -29, GETDATE()),
     2927408, 1, 'RAIMUNDO LIMA', 'FRANCISCA LIMA', 1, 1, 4, 'M', 1, 8, NULL, NULL, GETDATE(), 1),
    (6, '678912345', 1, DATEADD(year, -12, GETDATE()), 2, DATEADD(year, -38, GETDATE()),
     5208707, 1, 'HENRIQUE COSTA', 'JOANA COSTA', 2, 2, 1, 'M', 1, 0, NULL, NULL, GETDATE(), 1),
    (7, '789123456', 2, DATEADD(year, -22, GETDATE()), 2, DATEADD(year, -45, GETDATE()),
     4314902, 1, 'EDUARDO RIBEIRO', 'MARTA RIBEIRO', 0, 15, 0, 'M', 1, 2,
     DATEADD(day, -30, GETDATE()), 365, GETDATE(), 1),
    (8, '891234567', 1, DATEADD(year, -8, GETDATE()), 1, DATEADD(year, -27, GETDATE()),
     4205407, 1, 'FERNANDO GOMES', 'CLÁUDIA GOMES', 1, 1, 0, 'M', 1, 1, NULL, NULL, GETDATE(), 1),
    (9, '912345678', 3, DATEADD(year, -14, GETDATE()), 2, DATEADD(year, -33, GETDATE()),
     3304557, 1, 'PEDRO SANTOS', 'RITA SILVA SANTOS', 0, 6, 0, 'M', 1, 3,
     DATEADD(day, -15, GETDATE()), 365, GETDATE(), 1),
    (10, '135792468', 1, DATEADD(year, -16, GETDATE()), 2, DATEADD(year, -39, GETDATE()),
     3518800, 1, 'SÉRGIO MARTINS', 'HELENA DE ALMEIDA MARTINS', 0, 8, 3, 'M', 1, 2,
     DATEADD(day, -20, CONVERT(DATETIME, CONVERT(VARCHAR(10), GETDATE(), 120))), 365,
     GETDATE(), 1),
    (11, '246813579', 1, DATEADD(year, -5, GETDATE()), 1, DATEADD(year, -24, GETDATE()),
     3548708, 2, 'JORGE RODRIGUES', 'PAULA RODRIGUES', 1, 2, 0, 'F', 1, 8, NULL, NULL,
     GETDATE(), 1);

INSERT INTO MOTORISTA (CdMot, CdUFCNH, nrCNH, dsCatCNH, dtEmisCNH, dtVctoCNH, nrRegisCNH,
    dtVctoMOOP, nrMOPP, cdEntidadeMOPP, flSitMot, DtIncl, CdOp) VALUES
    (1, 35, 12345678901, 'E', DATEADD(year, -3, GETDATE()), DATEADD(year, 2, GETDATE()),
     '01234567890', DATEADD(year, 1, GETDATE()), '55501', 1, 1, GETDATE(), 1),
    (2, 35, 23456789012, 'D', DATEADD(year, -2, GETDATE()), DATEADD(year, 3, GETDATE()),
     '02345678901', NULL, NULL, NULL, 1, GETDATE(), 1),
    (3, 41, 34567890123, 'E', DATEADD(year, -4, GETDATE()), DATEADD(year, 1, GETDATE()),
     '03456789012', DATEADD(month, 8, GETDATE()), '55503', 2, 1, GETDATE(), 1),
    (4, 31, 45678901234, 'E', DATEADD(year, -5, GETDATE()), DATEADD(day, -30, GETDATE()),
     '04567890123', NULL, NULL, NULL, 1, GETDATE(), 1),
    (6, 52, 67890123456, 'D', DATEADD(year, -1, GETDATE()), DATEADD(year, 4, GETDATE()),
     '06789012345', NULL, NULL, NULL, 1, GETDATE(), 1),
    (7, 43, 78901234567, 'E', DATEADD(year, -2, GETDATE()), DATEADD(year, 3, GETDATE()),
     '07890123456', DATEADD(year, 2, GETDATE()), '55507', 1, 1, GETDATE(), 1),
    (8, 42, 89012345678, 'C', DATEADD(year, -1, GETDATE()), DATEADD(year, 4, GETDATE()),
     '08901234567', NULL, NULL, NULL, 1, GETDATE(), 1),
    (9, 33, 90123456789, 'E', DATEADD(year, -3, GETDATE()), DATEADD(year, 2, GETDATE()),
     '09012345678', DATEADD(year, 1, GETDATE()), '55509', 3, 1, GETDATE(), 1),
    (10, 35, 10234567890, 'E', DATEADD(year, -2, GETDATE()), DATEADD(year, 3, GETDATE()),
     '10123456789', DATEADD(year, 2, GETDATE()), '55510', 1, 1, GETDATE(), 1);

-- Person 10's references, account and the names the outside consultations confirmed.
INSERT INTO RefPes (CdPFJ, cdRefPes, dsNome, cdTipoRelac, dsRua, nrRua, dsBairro, CdCid,
    nrDDD1, nrFone1, CdOp, dtIncl) VALUES
    (10, 1, 'SÉRGIO MARTINS', 1, 'RUA DOM PEDRO II', '250', 'VILA GALVÃO', 3518800, '11',
     '24441122', 1, GETDATE()),
    (10, 2, 'TRANSPORTADORA SERRA AZUL', 6, 'RODOVIA PRESIDENTE DUTRA', 'KM 210', 'CUMBICA',
     3518800, NULL, '24087700', 1, GETDATE());

INSERT INTO ContaBanco (CdPFJ, cdContaBanco, nrBanco, nrAgencia, nrCC, CdOp, dtIncl) VALUES
    (10, 1, '341', '0452', '123456', 1, GETDATE()),
    (1, 1, '001', '1234', '998877', 1, GETDATE());

INSERT INTO CADASTROSTATUSPESQ (CDPFJ, NRCGCCPF, DTULTPESQRECFED, DTULTPESQCDL, DTULTPESQCRIM)
VALUES (10, '13579246828', DATEADD(day, -20, GETDATE()), DATEADD(day, -20, GETDATE()), NULL);
INSERT INTO HISTCONSULTACPFRECFED (CDPESQ, CDOP, DTCONSULTA, CDPFJ, CDSIT, CDTPRESTR, DSNOME,
    DSNOMERF, FLSITRF, DTINCL, VLQTDETENTATIVA) VALUES
    (NULL, 1, DATEADD(day, -20, GETDATE()), 10, 2, 24, 'RAFAEL DE ALMEIDA MARTINS',
     'RAFAEL DE ALMEIDA MARTINS', 0, DATEADD(day, -20, GETDATE()), 0);
INSERT INTO HistConsultaCDL (cdPesq, cdOp, dtConsulta, cdPfj, flSit, dsNomeMae, dsNomeMaeCDL,
    dtIncl) VALUES
    (NULL, 1, DATEADD(day, -20, GETDATE()), 10, 3, 'HELENA DE ALMEIDA MARTINS',
     'HELENA DE ALMEIDA MARTINS', DATEADD(day, -20, GETDATE()));

-- Firms: an ordinary company (50), customers (101 to 104) and the tracking companies, whose
-- codes are the tracking-company codes.
INSERT INTO CADASTROPFJ (CdPFJ, flTipoPessoa, nrCGCCPF, dsNome, dsRua, nrRua, dsBairro, nrCEP,
    CdCid, nrDDD1, nrFone1, dsemail, NRRNTRC, dtValidadeRNTRC, cdPaisOrigem, DtIncl, CdOp)
VALUES
    (50, 'J', '11222333000181', 'TRANSPORTES RODOVALE LTDA', 'RODOVIA ANHANGUERA', 'KM 95',
     'DISTRITO INDUSTRIAL', '13065000', 3509502, '19', '37778800', 'contato@rodovale.com.br',
     '12345678', DATEADD(year, 2, GETDATE()), 1, GETDATE(), 1),
    (101, 'J', '22333444000181', 'ALIMENTOS BOA MESA S.A.', 'AVENIDA DAS NAÇÕES', '3000',
     'VILA OLÍMPIA', '04578000', 3550308, '11', '30405060', 'logistica@boamesa.com.br', NULL,
     NULL, 1, GETDATE(), 1),
    (102, 'J', '33444555000181', 'DISTRIBUIDORA HORIZONTE LTDA', 'AVENIDA AMAZONAS', '7000',
     'GAMELEIRA', '30510000', 3106200, '31', '33447788', 'frota@horizonte.com.br', NULL, NULL,
     1, GETDATE(), 1),
    (103, 'J', '44555666000181', 'ELETRÔNICOS NOVA ERA LTDA', 'RUA DO PARQUE', '55', 'CENTRO',
     '80020000', 4106902, '41', '32225566', NULL, NULL, NULL, 1, GETDATE(), 1),
    (104, 'J', '55666777000181', 'METALÚRGICA SANTA RITA LTDA', 'AVENIDA DOS ESTADOS', '1500',
     'UTINGA', '09220000', 3548708, '11', '44556677', NULL, NULL, NULL, 1, GETDATE(), 1),
    (211, 'J', '66777888000181', 'AUTOTRAC COMÉRCIO E TELECOMUNICAÇÕES LTDA', 'SETOR DE INDÚSTRIAS',
     '3', 'SETOR INDUSTRIAL', '70610000', 5208707, '62', '30000211', NULL, NULL,
     NULL, 1, GETDATE(), 1),
    (17803, 'J', '77888999000181', 'JABUR TECNOLOGIA EM RASTREAMENTO LTDA', 'RUA DAS INDÚSTRIAS',
     '900', 'DISTRITO INDUSTRIAL', '13050000', 3509502, '19', '30017803', NULL, NULL, NULL, 1,
     GETDATE(), 1),
    (37206, 'J', '88999000000198', 'OMNILINK SOLUÇÕES EM LOGÍSTICA LTDA', 'AVENIDA PAULISTA',
     '2000', 'BELA VISTA', '01310200', 3550308, '11', '30037206', NULL, NULL, NULL, 1,
     GETDATE(), 1);

INSERT INTO PJ (cdpfj, cdcid, dsnomefantasia, nrinscrest, dtincl, cdop) VALUES
    (50, 3509502, 'RODOVALE', '244556677118', GETDATE(), 1),
    (101, 3550308, 'BOA MESA', '111222333444', GETDATE(), 1),
    (102, 3106200, 'HORIZONTE', '0623344550091', GETDATE(), 1),
    (103, 4106902, 'NOVA ERA', '9012345678', GETDATE(), 1),
    (104, 3548708, 'SANTA RITA', '635112233110', GETDATE(), 1),
    (211, 5208707, 'AUTOTRAC', NULL, GETDATE(), 1),
    (17803, 3509502, 'JABUR', NULL, GETDATE(), 1),
    (37206, 3550308, 'OMNILINK', NULL, GETDATE(), 1);

-- Customers: 101 and 102 have the research product (11) and share a research group; 103 has
-- an active contract without it; 104's latest contract is inactive.
INSERT INTO CLIENTE (cdCli, flsituacao) VALUES (101, 1), (102, 1), (103, 1), (104, 1);

INSERT INTO ContratoCliente (cdCli, dtVigencia, flSitContrato, flCadastro, dtIncl) VALUES
    (101, '2020-01-01 00:00:00.000', 1, 1, GETDATE()),
    (102, '2021-03-01 00:00:00.000', 0, 0, GETDATE()),
    (102, '2023-06-01 00:00:00.000', 1, 1, GETDATE()),
    (103, '2022-01-01 00:00:00.000', 1, NULL, GETDATE()),
    (104, '2019-05-01 00:00:00.000', 1, 1, GETDATE()),
    (104, '2024-02-01 00:00:00.000', 0, 0, GETDATE());

INSERT INTO FATPRODUTOFATURAMENTO (CDPRODUTOFATURAMENTO, DSPRODUTOFATURAMENTO,
    CDFATGRUPOPRODUTO, FLATIVO) VALUES
    (11, 'PESQUISA CADASTRAL', 11, 1), (12, 'RASTREAMENTO E MONITORAMENTO', 12, 1);
INSERT INTO FATCONTRATO (CDCONTRATO, CDCLI, FLSITUACAO) VALUES
    (1, 101, 1), (2, 102, 1), (3, 103, 1), (4, 104, 3);
INSERT INTO FATITEMCONTRATO (CDITEMCONTRATO, CDCONTRATO, CDPRODUTOFATURAMENTO, DTVIGENCIA,
    DTTERMINO) VALUES
    (1, 1, 11, '2020-01-01 00:00:00.000', NULL),
    (2, 1, 12, '2020-01-01 00:00:00.000', NULL),
    (3, 2, 11, '2023-06-01 00:00:00.000', NULL),
    (4, 3, 12, '2022-01-01 00:00:00.000', NULL),
    (5, 4, 11, '2019-05-01 00:00:00.000', '2024-01-31 00:00:00.000');

INSERT INTO GRUPOPESQUISACLI (CDGRUPOPESQUISA, CDCLI) VALUES (1, 101), (1, 102);

-- Vehicles of persons (3, 6, 7, 10) and of the company (50); 6 has an alienator.
INSERT INTO VEICULO (cdVeic, nrPlaca, nrFrota, nrChassi, cdModVeic, cdTpComb, cdTpVeic,
    cdTipoCar, cdCor, nrAnoFab, nrAnoMod, nrRenavam, nrCert, vlOdometro, vlCapPeso, vlCapVol,
    CdCidLicencia, dtEmis, cdEmpRastrea, cdEnderRastr, cdEmpRastrea2, cdEnderRastr2,
    nrNivelSeg, nrVersaoFirmware, nrContaEmpRastr, flPermiteIE, flPossuiIE, flTpRastSatelital,
    flTpRastGPRS, cdPropVeic, nrCGCCPFAlienado, dsNomeAlienado, cdPaisOrigem, flSitVeic,
    dtUltPesq, vlDiasExpir, flSitManut, dtIncl, CdOp) VALUES
    (1, 'ABC1D23', '101', '9BSR4X200A3456789', 1, 2, 1, NULL, 1, 2019, 2020, '01122334455',
     '55443322', 320500, 45000, NULL, 4106902, DATEADD(year, -1, GETDATE()), 17803, '123456',
     NULL, NULL, '06', '3.2', '7001', 1, 1, 1, 0, 3, NULL, NULL, 1, 2,
     DATEADD(day, -30, CONVERT(DATETIME, CONVERT(VARCHAR(10), GETDATE(), 120))), 365, 1,
     GETDATE(), 1),
    (2, 'BRA2E19', NULL, '9ADG1243JLM567890', 9, NULL, 4, 1, 1, 2018, 2018, '02233445566',
     '66554433', NULL, 30000, 90, 4106902, DATEADD(year, -2, GETDATE()), NULL, NULL, NULL, NULL,
     NULL, NULL, NULL, 0, 0, 0, 0, 3, NULL, NULL, 1, NULL, NULL, NULL, NULL, GETDATE(), 1),
    (3, 'DEF4567', '7', 'YV2A4C3A5KA987654', 3, 2, 1, NULL, 5, 2021, 2021, '03344556677',
     '77665544', 180200, 48000, NULL, 4314902, DATEADD(month, -8, GETDATE()), 211, '1234567',
     NULL, NULL, '1', NULL, '3301', 1, 1, 1, 0, 7, NULL, NULL, 1, 0, NULL, NULL, 2, GETDATE(),
     1),
    (4, 'GHI8J90', NULL, '9BM958074KB112233', 6, 2, 2, 1, 3, 2019, 2019, '04455667788',
     '88776655', 250000, 14000, 45, 5208707, DATEADD(year, -1, GETDATE()), 37206, 'OM00012345',
     NULL, NULL, 'A', NULL, NULL, 1, 1, 0, 1, 6, NULL, NULL, 1, 1, NULL, NULL, 0, GETDATE(), 1),
    (5, 'JKL2345', '12', '9533N8242LR445566', 7, 2, 2, 4, 1, 2020, 2020, '05566778899',
     '99887766', 90000, 16000, 50, 3509502, DATEADD(month, -4, GETDATE()), 17803, '654321',
     211, '7654321', '0', '2.8', '7005', 1, 0, 1, 0, 50, NULL, NULL, 1, NULL, NULL, NULL,
     NULL, GETDATE(), 1),
    (6, 'MNO6P78', '13', '9BVAG20C5KE778899', 4, 2, 2, 2, 2, 2019, 2020, '06677889900',
     '11223344', 120000, 15000, 55, 3509502, DATEADD(month, -10, GETDATE()), 211, '3456789',
     NULL, NULL, '2', NULL, '3306', 1, 1, 1, 0, 50, '99000111000165',
     'BANCO FINANCIADOR DE VEÍCULOS S.A.', 1, NULL, NULL, NULL, NULL, GETDATE(), 1),
    (7, 'QRS9012', '14', '9BSG4X200B1239876', 2, 2, 1, NULL, 1, 2022, 2022, '07788990011',
     '22334455', 60000, 46000, NULL, 3509502, DATEADD(month, -6, GETDATE()), 211, '2345678',
     37206, 'OM00067890', '1', NULL, '3307', 1, 1, 1, 0, 50, NULL, NULL, 1, 2,
     DATEADD(day, -45, GETDATE()), 365, 1, GETDATE(), 1),
    (8, 'TUV3W45', NULL, '9532L82W6PR334455', 8, 1, 5, 1, 1, 2023, 2023, '08899001122',
     '33445566', 15000, 5000, 25, 3518800, DATEADD(month, -3, GETDATE()), NULL, NULL, NULL,
     NULL, NULL, NULL, NULL, 0, 0, 0, 0, 10, NULL, NULL, 1, NULL, NULL, NULL, NULL, GETDATE(),
     1);

INSERT INTO acessveic (cdveic, cdtpacess, vlAcessVeic, dtIncl, CdOp) VALUES
    (1, 3, 1, GETDATE(), 1), (1, 19, 1, GETDATE(), 1), (4, 1, 1, GETDATE(), 1),
    (4, 2, 1, GETDATE(), 1), (5, 3, 1, GETDATE(), 1), (5, 6, 1, GETDATE(), 1),
    (7, 8, 1, GETDATE(), 1), (7, 47, 1, GETDATE(), 1);

INSERT INTO VeicSensor (cdVeic, tpAcesSeg, cdAcesSeg, nrPorta, vlLiga, vlDesliga, CdOp,
    dtIncl) VALUES
    (1, 'SENSOR', 3, 1, 1, 0, 1, GETDATE()), (1, 'SENSOR', 4, 2, 1, 0, 1, GETDATE()),
    (1, 'ATUADOR', 1, 3, 1, 0, 1, GETDATE()), (7, 'SENSOR', 5, 1, 0, 1, 1, GETDATE());

INSERT INTO cliempimobilizador (cdCli, cdEmpRastrea) VALUES (101, 37206), (102, 211);

-- Customer links, with the research state per customer.
INSERT INTO VeicCli (cdVeic, cdCli, flVinculo, CdOpIncl, dtIncl, vlMetaDiariaKM, flSitVeic,
    dtUltPesq) VALUES
    (1, 101, 'F', 1, GETDATE(), 600, 2,
     DATEADD(day, -30, CONVERT(DATETIME, CONVERT(VARCHAR(10), GETDATE(), 120)))),
    (1, 102, 'A', 1, GETDATE(), NULL, NULL, NULL),
    (3, 101, 'T', 1, GETDATE(), NULL, 0, NULL),
    (4, 103, 'F', 1, GETDATE(), 400, NULL, NULL),
    (5, 104, 'F', 1, GETDATE(), NULL, NULL, NULL),
    (7, 102, 'F', 1, GETDATE(), 700, 2, DATEADD(day, -45, GETDATE())),
    (8, 101, 'A', 1, GETDATE(), NULL, NULL, NULL);

INSERT INTO PFCli (cdpfj, CdCli, flVinculo, CdOp, dtIncl, nrMatriculaCliente,
    dtContratacaoCliente, flSitPF, dtUltPesq) VALUES
    (1, 101, 'F', 1, GETDATE(), 'BM-0001', DATEADD(year, -3, GETDATE()), 2,
     DATEADD(day, -60, GETDATE())),
    (2, 101, 'A', 1, GETDATE(), NULL, NULL, NULL, NULL),
    (4, 102, 'F', 1, GETDATE(), 'HZ-0114', DATEADD(year, -5, GETDATE()), 2,
     DATEADD(day, -400, GETDATE())),
    (6, 103, 'T', 1, GETDATE(), NULL, NULL, NULL, NULL),
    (10, 101, 'F', 1, GETDATE(), 'BM-0042', DATEADD(year, -2, GETDATE()), 2,
     DATEADD(day, -20, CONVERT(DATETIME, CONVERT(VARCHAR(10), GETDATE(), 120)))),
    (10, 102, 'T', 1, GETDATE(), NULL, NULL, NULL, NULL),
    (10, 104, 'A', 1, GETDATE(), NULL, NULL, NULL, NULL);

-- Research requests: two concluded (their code handed to the customer), two open.
INSERT INTO SolicitacaoPesquisa (cdsolpesq, cdCli, cdpas, cdveic, cdPropVeic, cdpfj, stsolpesq,
    dhsolpesq, dtincl, dtalter, cdop, flTipoCad, dtConclPesq, dhConc, dsSenha) VALUES
    (1, 101, 1, NULL, NULL, 10, 9, DATEADD(day, -22, GETDATE()), DATEADD(day, -22, GETDATE()),
     NULL, 1, 0, DATEADD(day, -20, CONVERT(DATETIME, CONVERT(VARCHAR(10), GETDATE(), 120))),
     DATEADD(day, -20, CONVERT(DATETIME, CONVERT(VARCHAR(10), GETDATE(), 120))), 'BM7730-2'),
    (2, 101, 1, 1, 3, NULL, 9, DATEADD(day, -32, GETDATE()), DATEADD(day, -32, GETDATE()),
     NULL, 1, 1, DATEADD(day, -30, CONVERT(DATETIME, CONVERT(VARCHAR(10), GETDATE(), 120))),
     DATEADD(day, -30, CONVERT(DATETIME, CONVERT(VARCHAR(10), GETDATE(), 120))), 'BM5512-9'),
    (3, 103, 1, NULL, NULL, 6, 0, DATEADD(day, -1, GETDATE()), DATEADD(day, -1, GETDATE()),
     NULL, 1, 0, NULL, NULL, NULL),
    (4, 103, 821, 4, 6, NULL, 1, DATEADD(day, -2, GETDATE()), DATEADD(day, -2, GETDATE()),
     NULL, 1, 2, NULL, NULL, NULL);

-- Keys drawn from here on lie above the demo's codes.
INSERT INTO Contador (nmCampo, vlContador) VALUES
    ('CDPFJ', 40000), ('CDVEIC', 200), ('CDSOLPESQ', 100), ('cdContrato', 100),
    ('cdItemContrato', 100);

-- The attachment folders that the demo builder creates in the program folder.
UPDATE PARAM SET dsArquivosVeiculo = :anexosVeiculo, dsArquivosMotorista = :anexosMotorista;
