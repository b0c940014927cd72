-- The support-point register's demo rows: its lookup lists, a stretch of route 2 passing by the
-- Campinas points 7 and 8 and one of route 3 by the São Paulo points 1 to 3 (path points only,
-- so saving one of those points puts it into its stretch), and the demo operator allowed to
-- delete support points. Every stretch has its TRECHO row (its change lock).
INSERT INTO BandeiraPosto (cdbandposto, dsbandposto) VALUES
    (1, 'PETROBRAS'), (2, 'IPIRANGA'), (3, 'SHELL'), (4, 'BANDEIRA BRANCA');
INSERT INTO Rodovia (cdRod, dsRod) VALUES
    (1, 'BR-116'), (2, 'SP-330 ANHANGUERA'), (3, 'SP-348 BANDEIRANTES'), (4, 'BR-381');
INSERT INTO TiposServicos (cdtiposerv, dstiposerv) VALUES
    (1, 'ABASTECIMENTO'), (2, 'ALIMENTAÇÃO'), (3, 'BORRACHARIA'), (4, 'PERNOITE'),
    (5, 'ESTACIONAMENTO VIGIADO');
INSERT INTO COMBOFIXA (dsChave, cdCodigo, dsDesc) VALUES
    ('AVALPAPOIO', 1, 'PÉSSIMO'), ('AVALPAPOIO', 2, 'RUIM'), ('AVALPAPOIO', 3, 'REGULAR'),
    ('AVALPAPOIO', 4, 'BOM'), ('AVALPAPOIO', 5, 'ÓTIMO'),
    ('TPPISTAS', 1, 'PISTA SIMPLES'), ('TPPISTAS', 2, 'PISTA DUPLA'),
    ('TPPISTAS', 3, 'ESTRADA DE TERRA');
INSERT INTO TRECHO (CDTRECHO, DSTRECHO, FLALTERACAO) VALUES
    (41, 'CAMPINAS - ANEL VIÁRIO', 0), (42, 'SÃO PAULO - MARGINAL', 0);
INSERT INTO TRECHOSROTA (CDTRECHO, CDROTA, VLSEQ) VALUES (41, 2, 1), (42, 3, 1);
INSERT INTO PONTOSTRECHO (CDPONTO, CDTRECHO, VLSEQ, VLLAT, VLLONG, FLTIPOPONTO, FLRISCO, CDOP,
    DTINCL) VALUES
    (4101, 41, 1, -22.8700, -47.0750, 0, 0, 1, GETDATE()),
    (4102, 41, 2, -22.8900, -47.0550, 0, 0, 1, GETDATE()),
    (4103, 41, 3, -22.9050, -47.0400, 0, 1, 1, GETDATE()),
    (4104, 41, 4, -22.9200, -47.0250, 0, 0, 1, GETDATE()),
    (4201, 42, 1, -23.5900, -46.5950, 0, 0, 1, GETDATE()),
    (4202, 42, 2, -23.5650, -46.6200, 0, 0, 1, GETDATE()),
    (4203, 42, 3, -23.5350, -46.6450, 0, 0, 1, GETDATE()),
    (4204, 42, 4, -23.5100, -46.6700, 0, 0, 1, GETDATE());
INSERT INTO PERMISSAOEXCLUIRPONTOAPOIO (CDOP) VALUES (1);
INSERT INTO Contador (nmCampo, vlContador) VALUES ('CDCONTATOAPOIO', 100), ('CDFOTOAPOIO', 100);
