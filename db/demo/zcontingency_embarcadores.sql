-- Shippers of DISTRIBUIDORA HORIZONTE LTDA (customer 102): three with their shipper row, one
-- without (offered nowhere); "ALTO VALOR COM ESCOLTA" is restricted to VALE VERDE. Risk areas:
-- two default areas, general and customer areas of the shippers, one without shipper and one
-- inactive; the links of two rules with their history.

INSERT INTO CADASTROPFJ (CdPFJ, flTipoPessoa, nrCGCCPF, dsNome, DtIncl, CdOp) VALUES
    (150, 'J', '41222333000142', 'COOPERATIVA VALE VERDE', GETDATE(), 1),
    (151, 'J', '42333444000199', 'BEBIDAS SERRA DO MAR S.A.', GETDATE(), 1),
    (152, 'J', '43444555000135', 'AGRO SUL COMÉRCIO DE GRÃOS LTDA', GETDATE(), 1),
    (153, 'J', '45987654000199', 'FARMA NORTE DISTRIBUIDORA LTDA', GETDATE(), 1);
INSERT INTO EMBARCADOR (cdEmbarcador) VALUES (150), (151), (152);
INSERT INTO EMBARCACLI (CDCLI, CDEMBARCADOR, DSSIGLA, DTINCL, DTALTER, CDOP, FLINTEGRACAO) VALUES
    (102, 150, 'VALE VERDE', '2026-01-02 09:00:00.000', '2026-01-02 09:00:00.000', 1, 0),
    (102, 151, 'SERRA', '2026-01-02 09:00:00.000', '2026-01-02 09:00:00.000', 1, 0),
    (102, 152, 'AGRO SUL', '2026-01-02 09:00:00.000', '2026-01-02 09:00:00.000', 1, 1),
    (102, 153, 'FARMA', '2026-01-02 09:00:00.000', '2026-01-02 09:00:00.000', 1, 0);

INSERT INTO GerRiscoCliEmb (cdGerRiscoCli, cdEmbarcador) VALUES (204, 150);
INSERT INTO GerRiscoCliEmbHist (cdGerRiscoCli, cdEmbarcador, cdOp, dtIncl, dsAcao) VALUES
    (204, 151, 1, '2026-01-05 10:00:00.000', 'Inser??o'),
    (204, 150, 1, '2026-01-05 10:00:00.000', 'Inser??o'),
    (204, 151, 1, '2026-01-06 14:30:00.000', 'Exclusão');

INSERT INTO AreaRisco (cdAreaRisco, dsNomeAreaRisco, flPadrao, flSituacao, cdCli) VALUES
    (1, 'RODOVIA RÉGIS BITTENCOURT - SERRA DO CAFEZAL', 1, 1, NULL),
    (2, 'ANEL RODOVIÁRIO DE BELO HORIZONTE', 1, 1, NULL),
    (3, 'VIA DUTRA - TRECHO FLUMINENSE', 0, 1, NULL),
    (4, 'CD CONTAGEM - ENTORNO', 0, 1, 102),
    (5, 'PORTO DE SANTOS - ACESSO', 0, 1, NULL),
    (6, 'MARGINAL TIETÊ - PONTE DAS BANDEIRAS', 0, NULL, NULL),
    (7, 'BR-381 - FERNÃO DIAS', 0, 1, NULL);
INSERT INTO AreaRiscoEmbarcador (cdAreaRisco, cdEmbarcador) VALUES
    (3, 150), (4, 151), (7, 150), (7, 152);

INSERT INTO GerRiscoCliAreaRisco (cdCli, cdGerRiscoCli, cdAreaRisco, dtIncl, cdOpIncl) VALUES
    (102, 204, 1, '2026-01-05 10:05:00.000', 1),
    (102, 204, 3, '2026-01-05 10:05:00.000', 1),
    (102, 203, 5, '2026-01-07 08:00:00.000', 1);
INSERT INTO GerRiscoCliAreaRiscoHist (cdCli, cdGerRiscoCli, cdAreaRisco, dsAcao, cdOpIncl, dtIncl)
VALUES
    (102, 204, 4, 'Vinculação', 1, '2026-01-05 10:05:00.000'),
    (102, 204, 1, 'Vinculação', 1, '2026-01-05 10:05:00.000'),
    (102, 204, 3, 'Vinculação', 1, '2026-01-05 10:05:00.000'),
    (102, 204, 4, 'Desvinc. por embarcador', 1, '2026-01-06 14:30:00.000'),
    (102, 203, 5, 'Vinculação', 1, '2026-01-07 08:00:00.000');
