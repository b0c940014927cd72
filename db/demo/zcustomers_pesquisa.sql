-- Professionals researched for BOA MESA (101) are linked to DISTRIBUIDORA HORIZONTE (102) as well.
-- HORIZONTE holds a second DDR (SERRA DO MAR, not used by any rule). Standard terms of two
-- screens, two of them in HORIZONTE's own words.

INSERT INTO CLIVINCULOPESQUISA (CDCLI, CDVINC) VALUES (101, 102);
INSERT INTO CLIVINCULOPESQUISALOG (CDCLI, CDVINC, DTINCL, FLOPERACAO, CDOP) VALUES
    (101, 102, '2026-01-02 09:00:00.000', 'I', 1);

INSERT INTO CliEmbarcadorDDR (cdCli, cdEmbarcador, cdSeg, dsDDR, dtValidadeDDR, cdOp, dtIncl,
    dtAlter) VALUES
    (102, 151, NULL, 'DDR-2026-0151', '2026-10-31 00:00:00.000', 1, '2026-01-03 09:00:00.000',
     '2026-01-03 09:00:00.000');
INSERT INTO HistCliEmbarcadorDDR (cdCliEmbarcadorDDR, cdCli, cdEmbarcadorNovo, cdSegNovo,
    dsDDRNovo, dtValidadeDDRNovo, flOperacao, dtAcao, cdOp) VALUES
    (1, 102, 150, 141, 'DDR-2026-0150', '2026-12-31 00:00:00.000', 'I', '2026-01-02 09:00:00.000',
     1);

INSERT INTO Nomenclatura (dsNomenclatura, dsTela) VALUES
    ('Viagem', 'Monitoramento de viagens'),
    ('Motorista', 'Monitoramento de viagens'),
    ('Placa', 'Monitoramento de viagens'),
    ('Embarcador', 'Autorização de embarque'),
    ('Destinatário', 'Autorização de embarque');
INSERT INTO NomenclaturaCli (cdNomenclatura, cdCli, dsNomenclaturaCli, cdOp, dtIncl, dtAlter)
VALUES
    (1, 102, 'Entrega', 1, '2026-01-04 09:00:00.000', '2026-01-04 09:00:00.000'),
    (4, 102, 'Remetente', 1, '2026-01-04 09:00:00.000', '2026-01-04 09:00:00.000');
INSERT INTO NomenclaturaCliHist (cdNomenclaturaCli, cdNomenclatura, cdCli, dtAcao, dsAcao,
    dsNomenclaturaCli, flAtivo, cdOp) VALUES
    (1, 1, 102, '2026-01-04 09:00:00.000', 'Inclusão', 'Entrega', 'Sim', 1),
    (2, 4, 102, '2026-01-04 09:00:00.000', 'Inclusão', 'Remetente', 'Sim', 1);
