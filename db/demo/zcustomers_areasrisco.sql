-- Shippers of BOA MESA (customer 101) beside those of HORIZONTE, carried by active and inactive
-- rules of both; the risk areas of HORIZONTE (the default ones through the option, one general
-- and one of its own linked). BOA MESA has none yet: its first opening proposes the defaults.
INSERT INTO GerRiscoCli (cdGerRiscoCli, CdCli, dtVigencia, dsNomeRegra, flSituacao) VALUES
    (401, 101, '2026-01-01 00:00:00.000', 'CARGA FRACIONADA', 1);
INSERT INTO EMBARCACLI (CDCLI, CDEMBARCADOR, DSSIGLA, DTINCL, DTALTER, CDOP, FLINTEGRACAO,
    VLFREETIME, NRPROPCOMERCIAL, VLPROPCOMERCIAL) VALUES
    (101, 150, 'VVERDE', '2026-01-03 09:00:00.000', '2026-01-03 09:00:00.000', 1, 1, 120, 3301,
     15250.75),
    (101, 151, 'SERRA MAR', '2026-01-03 09:00:00.000', '2026-01-03 09:00:00.000', 1, 0, NULL,
     NULL, NULL);
INSERT INTO GerRiscoCliEmb (cdGerRiscoCli, cdEmbarcador) VALUES
    (401, 150), (401, 151), (101, 150), (203, 151), (206, 151);

UPDATE CLIENTE SET flUsaAreaRiscoPadrao = 1 WHERE cdCli = 102;
INSERT INTO AreaRiscoCliente (cdCli, cdAreaRisco, dtIncl, cdOpIncl) VALUES
    (102, 3, '2026-01-04 11:00:00.000', 1), (102, 4, '2026-01-04 11:00:00.000', 1);
