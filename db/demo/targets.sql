-- Target types, circle targets near the demo cities, and the targets of the demo customer 101
-- (BOA MESA): open "Alvos do cliente" with it, or search targets by "POSTO".

INSERT INTO TIPOALVO (cdTpAlvo, dsTpAlvo, flAtivo, flPermiteEventoLogistico, dtIncl) VALUES
    (1, 'CLIENTE', 1, 1, GETDATE()), (2, 'POSTO DE COMBUSTÍVEL', 1, 0, GETDATE()),
    (3, 'ÁREA DE RISCO', 1, 0, GETDATE()), (4, 'PÁTIO', 1, 1, GETDATE()),
    (5, 'DESATIVADO', 0, 0, GETDATE());

INSERT INTO ALVO (dsNomeAlvo, vlLatCentro, vlLongCentro, vlRaio, dtIncl, CdCid, cdTpAlvo, CdOp,
    flTpAlvo, flPermiteInstrucao, flPoligono) VALUES
    ('POSTO CENTRAL', -23.5500, -46.6250, 250, GETDATE(), 3550308, 2, 1, 3, 0, 0),
    ('AUTO POSTO CAMPINAS', -22.9100, -47.0650, 300, GETDATE(), 3509502, 2, 1, 3, 0, 0),
    ('CD BOA MESA GUARULHOS', -23.4600, -46.5300, 500, GETDATE(), 3518800, 1, 1, 3, 1, 0),
    ('PÁTIO RODOVALE', -22.9000, -47.0550, 400, GETDATE(), 3509502, 4, 1, 3, 0, 0),
    ('ZONA DE RISCO DUTRA', -23.4390, -46.4860, 1000, GETDATE(), 3518800, 3, 1, 3, 0, 0),
    ('CLIENTE CURITIBA', -25.4300, -49.2700, 350, GETDATE(), 4106902, 1, 1, 3, 0, 0),
    ('POSTO BELO HORIZONTE', -19.9200, -43.9300, NULL, GETDATE(), 3106200, 2, 1, 3, 0, 0),
    ('PÁTIO PORTO ALEGRE', -30.0300, -51.2200, 600, GETDATE(), 4314902, 4, 1, 3, 0, 0);

-- A polygon target: the fence of a yard in Campinas (about 114 ha), its ring as the map page
-- writes it and its vertices in drawing order.
INSERT INTO ALVO (dsNomeAlvo, vlLatCentro, vlLongCentro, vlRaio, vlLatIE, vlLongIE, vlLatSD,
    vlLongSD, dtIncl, CdCid, cdTpAlvo, CdOp, flTpAlvo, flPermiteInstrucao, flPoligono,
    dsCoordPoligono) VALUES
    ('CERCA PÁTIO CAMPINAS', -22.905, -47.06, 114, 0, 0, 0, 0, GETDATE(), 3509502, 4, 1, 3, 0, 1,
     CAST('-47.065 -22.9,-47.055 -22.9,-47.055 -22.91,-47.065 -22.91,-47.065 -22.9,|-47.065 -22.9,-47.065 -22.91,-47.055 -22.91,-47.055 -22.9,-47.065 -22.9' AS VARBINARY(MAX)));
INSERT INTO ALVOPOLIGONO (cdAlvo, nrOrdem, vlLat, vlLong)
    SELECT cdAlvo, 1, -22.9, -47.065 FROM ALVO WHERE dsNomeAlvo = 'CERCA PÁTIO CAMPINAS'
    UNION ALL SELECT cdAlvo, 2, -22.9, -47.055 FROM ALVO WHERE dsNomeAlvo = 'CERCA PÁTIO CAMPINAS'
    UNION ALL SELECT cdAlvo, 3, -22.91, -47.055 FROM ALVO WHERE dsNomeAlvo = 'CERCA PÁTIO CAMPINAS'
    UNION ALL SELECT cdAlvo, 4, -22.91, -47.065 FROM ALVO WHERE dsNomeAlvo = 'CERCA PÁTIO CAMPINAS';

INSERT INTO ALVOCLIENTE (cdAlvo, CdCli, dtIncl, CdOp)
    SELECT cdAlvo, 101, GETDATE(), 1 FROM ALVO
    WHERE dsNomeAlvo IN ('POSTO CENTRAL', 'CD BOA MESA GUARULHOS', 'ZONA DE RISCO DUTRA');

-- Target actions: entering a client target raises a route deviation for BOA MESA's trips;
-- staying in a risk area over the night window sends the unit's position command on every
-- pass, for BOA MESA's rule "CARGA ALTA"; leaving a fuel station writes a note for one plate.
INSERT INTO GerRiscoCli (cdGerRiscoCli, CdCli, dsNomeRegra) VALUES
    (101, 101, 'CARGA ALTA'), (102, 101, 'CARGA BAIXA');
INSERT INTO MACRO (cdMacro, dsMacro, flTipoMacro, dtIncl) VALUES
    (1, 'CHEGADA AO CLIENTE', 1, GETDATE()), (2, 'INÍCIO DE DESCARGA', 1, GETDATE()),
    (3, 'PARADA PARA DESCANSO', 1, GETDATE());
INSERT INTO ALVOACAO (cdTpAlvo, flTipoRelac, cdGerRiscoCli, cdViag, nrPlacaVeic, CdCli,
    flTpEntSai, dsHistMonit, cdComando, cdMacro, dsMacro, cdTpNConf, cdTpNConfEnviar, flCondicAE,
    flCondicHora, vlHoraIni, vlHoraFim, flTipoParada, vlTempoMin, vlTempoMax, flSentido,
    dsNaoGerarAlertas, dsGerarAlertas, flExecutaPerm, dtIncl) VALUES
    (1, 20, NULL, NULL, NULL, 101, 0, 'CHEGOU AO CLIENTE', NULL, 1, 'CHEGADA', 1, NULL, 2, 2,
     NULL, NULL, 2, NULL, NULL, NULL, '|', '|1|', NULL, GETDATE()),
    (3, 5, 101, NULL, NULL, 101, 2, 'PERMANÊNCIA EM ÁREA DE RISCO', 1, NULL, NULL, 2, 12, 1, 1,
     '1899-12-30 22:00:00.000', '1899-12-30 06:00:00.000', 0, 10, 30, NULL, '|3|', '|2|', 2,
     GETDATE()),
    (2, 15, NULL, NULL, 'ABC1D23', 101, 1, 'SAIU DO POSTO', NULL, NULL, NULL, NULL, NULL, 2, 2,
     NULL, NULL, 2, NULL, NULL, 1, '|', '|', NULL, GETDATE());

-- Alert rules: how each alert type is raised; kind 1 at once, 2 after a distance, 3 after a time.
INSERT INTO COMBOFIXA (dsChave, cdCodigo, dsDesc) VALUES
    ('TIPOACAOALERTACLI', 1, 'GERAR IMEDIATAMENTE'),
    ('TIPOACAOALERTACLI', 2, 'GERAR APÓS DISTÂNCIA'),
    ('TIPOACAOALERTACLI', 3, 'GERAR APÓS TEMPO');
INSERT INTO ALERTACLIENTE (CDCLI, CDTPNCONF, FLTIPOACAO, VLDISTANCIATEMPO,
    VLDISTANCIATEMPOSUBSEQUENTE, FLGERARAPENASINICIAL, FLGERARSENAOEXISTIRALERTAATIVO,
    FLGERARALERTABAIXADO, FLGERARNCONFPARAALERTA, FLGERARNCONFBAIXADO, DTINCL, DTALTER, CDOP,
    CDOPALTER) VALUES
    (101, 1, 2, 500, 1000, 0, 1, 0, 0, 0, GETDATE(), GETDATE(), 1, 1),
    (101, 2, 1, 0, 0, 1, 0, 0, 1, 1, GETDATE(), GETDATE(), 1, 1);
