-- The risk areas of a customer: the areas linked one by one, and the option that takes the
-- firm's default areas as a whole.
ALTER TABLE CLIENTE ADD flUsaAreaRiscoPadrao SMALLINT NULL;

CREATE TABLE AreaRiscoCliente (
    cdCli INT NOT NULL,
    cdAreaRisco INT NOT NULL,
    dtIncl DATETIME NULL,
    cdOpIncl INT NULL,
    PRIMARY KEY (cdCli, cdAreaRisco)
);
CREATE INDEX IX_AREARISCOCLIENTE_AREA ON AreaRiscoCliente (cdAreaRisco);

-- One row per link and unlink, written by the database itself: "Vinculação" with the operator
-- who linked, "Desvinculação" without operator (a delete carries none).
CREATE TABLE AreaRiscoClienteHist (
    cdAreaRiscoClienteHist INT IDENTITY(1,1) PRIMARY KEY,
    cdCli INT NOT NULL,
    cdAreaRisco INT NOT NULL,
    dsAcao VARCHAR(30) NOT NULL,
    cdOpIncl INT NULL,
    dtIncl DATETIME NOT NULL
);
CREATE INDEX IX_AREARISCOCLIENTEHIST_CLI ON AreaRiscoClienteHist (cdCli, dtIncl);
GO
-- The history triggers are the embedded engine's own text (the schema loader runs them as
-- written); the server's database has its own.
CREATE TRIGGER trHistAreaRiscoClienteIncl AFTER INSERT ON AreaRiscoCliente FOR EACH ROW
BEGIN
    INSERT INTO AreaRiscoClienteHist (cdCli, cdAreaRisco, dsAcao, cdOpIncl, dtIncl)
    VALUES (NEW.cdCli, NEW.cdAreaRisco, 'Vinculação', NEW.cdOpIncl, GETDATE());
END;
GO
CREATE TRIGGER trHistAreaRiscoClienteExcl AFTER DELETE ON AreaRiscoCliente FOR EACH ROW
BEGIN
    INSERT INTO AreaRiscoClienteHist (cdCli, cdAreaRisco, dsAcao, cdOpIncl, dtIncl)
    VALUES (OLD.cdCli, OLD.cdAreaRisco, 'Desvinculação', NULL, GETDATE());
END;
GO
