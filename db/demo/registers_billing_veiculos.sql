-- Managed vehicles of customer 101 under contract 1: monitored, tracked and ZUP vehicles for the
-- whole period, and a ZUP vehicle that entered five days ago (drawn as not filling the month).
INSERT INTO FATCONTRATOVEICULO (CDVEIC, CDCLI, CDCONTRATO, FLTIPOSERVICO, DTINI, DTFIM,
    FLFATURADO, DTINCL, CDOPINCL) VALUES
    (1, 101, 1, 1, '2024-01-01 00:00:00.000', '2030-12-31 00:00:00.000', 1,
     '2023-12-20 10:00:00.000', 1),
    (2, 101, 1, 2, '2024-01-01 00:00:00.000', '2030-12-31 00:00:00.000', 0,
     '2023-12-20 10:00:00.000', 1),
    (3, 101, 1, 3, '2024-01-01 00:00:00.000', '2030-12-31 00:00:00.000', 0,
     '2023-12-20 10:00:00.000', 1),
    (4, 101, 1, 3, DATEADD(day, -5, GETDATE()), '2030-12-31 00:00:00.000', 0, GETDATE(), 1);
