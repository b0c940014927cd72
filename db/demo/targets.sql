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

INSERT INTO ALVOCLIENTE (cdAlvo, CdCli, dtIncl, CdOp)
    SELECT cdAlvo, 101, GETDATE(), 1 FROM ALVO
    WHERE dsNomeAlvo IN ('POSTO CENTRAL', 'CD BOA MESA GUARULHOS', 'ZONA DE RISCO DUTRA');
