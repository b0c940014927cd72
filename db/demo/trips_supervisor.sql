-- Supervisor notices and route changes. The reasons an operator gives when sending a monitoring
-- to the supervisor; on monitoring 2001 (trip 606) one notice in each state (not read, read and
-- not released, released) and on monitoring 2002 (trip 607) a claim not yet read, so both carry
-- the supervisor flag. Customer 101 gets a second active route drawn on the vector map, and the
-- stretches of both routes their roads, for "Muda Rota" on trip 606.

INSERT INTO COMBOFIXA (dsChave, cdCodigo, dsDesc) VALUES
    ('MOTSUPER', 1, 'PARADA PROLONGADA'), ('MOTSUPER', 2, 'DESVIO DE ROTA'),
    ('MOTSUPER', 3, 'PERDA DE SINAL'), ('MOTSUPER', 4, 'VIOLAÇÃO DE BAÚ'),
    ('MOTSUPER', 5, 'SOLICITAÇÃO DO CLIENTE');

INSERT INTO MONITHISTSUPER (cdmonitHistSuper, cdMonit, dsMotivoSupervisor, flPrioridade,
    flSituacao, dtIncl, cdOpIncl, flMotivoSuper, flSupervisor, dtLeitura, cdOpLeitura, dtBaixa,
    cdOpBaixa) VALUES
    (1, 2001, 'MOTORISTA NÃO ATENDE APÓS PARADA DE 40 MINUTOS', 99, 1,
     DATEADD(hour, -6, GETDATE()), 1, 1, 1, DATEADD(hour, -5, GETDATE()), 1,
     DATEADD(hour, -4, GETDATE()), 1),
    (2, 2001, 'VEÍCULO SAIU DA ROTA PREVISTA NA ALTURA DE JACAREÍ', 99, 1,
     DATEADD(hour, -2, GETDATE()), 1, 2, 1, DATEADD(MINUTE, -90, GETDATE()), 1, NULL, NULL),
    (3, 2001, 'SEM POSIÇÃO HÁ 30 MINUTOS', 99, 0, DATEADD(MINUTE, -20, GETDATE()), 1, 3, 1,
     NULL, NULL, NULL, NULL),
    (4, 2002, 'SENSOR DE BAÚ ACIONADO COM O VEÍCULO PARADO', 99, 0,
     DATEADD(MINUTE, -10, GETDATE()), 1, 4, 3, NULL, NULL, NULL, NULL);
INSERT INTO Contador (nmCampo, vlContador) VALUES ('CDMONITHISTSUPER', 10);
UPDATE MONITORACAO SET flsupervisor = 1 WHERE cdMonit = 2001;
UPDATE MONITORACAO SET flsupervisor = 3 WHERE cdMonit = 2002;

INSERT INTO ROTACLI (cdcli, cdrota, cdrotacli, flativo, flApenasPontoRota, cdop, cdopincl,
    dtincl) VALUES (101, 4, 'GRU-POA', 1, 0, 1, 1, GETDATE());
INSERT INTO TRECHO (CDTRECHO, DSTRECHO, FLALTERACAO, DSRODOVIA) VALUES
    (5, 'GUARULHOS - CURITIBA', 0, 'BR-116'), (6, 'CURITIBA - FLORIANÓPOLIS', 0, 'BR-376'),
    (7, 'FLORIANÓPOLIS - PORTO ALEGRE', 0, 'BR-101');
INSERT INTO TRECHOSROTA (CDTRECHO, CDROTA, VLSEQ) VALUES (5, 4, 1), (6, 4, 2), (7, 4, 3);
UPDATE TRECHO SET DSRODOVIA = 'BR-116' WHERE CDTRECHO IN (1, 2, 3);
UPDATE TRECHO SET DSRODOVIA = 'SP-348' WHERE CDTRECHO = 4;
