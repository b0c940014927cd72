-- Service options of DISTRIBUIDORA HORIZONTE LTDA's rules (customer 102, which uses dynamic
-- routes): "ALTO VALOR COM ESCOLTA" requires an escort, which a lock or a bait may replace, and
-- two locks, which a bait may replace; it rebuilds deviated routes after 1000 m and allows no stop
-- in the first 50 km. "CARGA ATÉ 150 MIL" is insured by the DDR of the shipper VALE VERDE.

INSERT INTO GerRiscoCliSegAdicional (cdGerRiscoCli, cdSegAdicional, vlMinSegAdicional,
    vlAcaoSegAdicional, dtIncl, dtAlter) VALUES
    (204, 1, 1, 2, '2026-01-02 09:00:00.000', '2026-01-02 09:00:00.000'),
    (204, 3, 2, 1, '2026-01-02 09:00:00.000', '2026-01-02 09:00:00.000');
INSERT INTO GerRiscoCliSegAdicionalTroca (cdGerRiscoCli, cdSegAdicional, cdSegAdicionalTroca)
VALUES (204, 1, 3), (204, 1, 2), (204, 3, 2);

UPDATE GerRiscoCli SET flPermiteReconstrucaoAut = 1, vlDistanciaReconRotaAut = 1000,
    flPermiteParadasKmOrigem = 1, vlParadaKmOrig = 50, flPermiteParadasKmDestino = 0,
    flPontoApoioFixoGR = 0
WHERE cdGerRiscoCli = 204;

SET IDENTITY_INSERT CliEmbarcadorDDR ON;
INSERT INTO CliEmbarcadorDDR (cdCliEmbarcadorDDR, cdCli, cdEmbarcador, cdSeg, dsDDR,
    dtValidadeDDR, cdOp, dtIncl, dtAlter) VALUES
    (1, 102, 150, 141, 'DDR-2026-0150', '2026-12-31 00:00:00.000', 1,
     '2026-01-02 09:00:00.000', '2026-01-02 09:00:00.000');
SET IDENTITY_INSERT CliEmbarcadorDDR OFF;
UPDATE GerRiscoCli SET flTipoSeguro = 1, cdSeg = NULL, cdCliEmbarcadorDDR = 1
WHERE cdGerRiscoCli = 203;
