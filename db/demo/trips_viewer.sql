-- The web route viewer: the route page is the demo's placeholder page in its data folder, which
-- shows the keys it received. Risk rules with position intervals on the web-route trips,
-- customers' default position intervals, and customer 101's contingency plan (drive O: of the
-- setting Unidade_O).
UPDATE PARAM SET dsUrlConstrutorRota = CONCAT('file://', :pasta, '/rota.html');

INSERT INTO GerRiscoCli (cdGerRiscoCli, dsNomeRegra, vlIntervMonitRisco, vlIntervMonitNorm) VALUES
    (2, 'CARGA DE ALTO VALOR', 5, 15),
    (3, 'CARGA COMUM', NULL, 30);
UPDATE VIAGEM SET cdGerRiscoCli = 2 WHERE cdViag = 602;
UPDATE VIAGEM SET cdGerRiscoCli = 3 WHERE cdViag = 603;

UPDATE Cliente SET vlPPMPadrao = 10 WHERE cdCli = 101;
UPDATE Cliente SET vlPPMPadrao = 20 WHERE cdCli = 102;
UPDATE Cliente SET dsArqPCont = 'O:\procedimentos\contingência\clientes\101.html'
WHERE cdCli = 101;

UPDATE MONITORACAO SET dsAnotacao = 'AGUARDAR CONTATO DO MOTORISTA APÓS AS 18H' WHERE cdMonit = 2001;
