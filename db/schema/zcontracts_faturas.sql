-- Invoices, yearly adjustments and the contract life cycle.

-- The invoice of a customer's month: one row per customer and period, written again whenever
-- the month is processed.
ALTER TABLE FATFATURACLI ADD CDOPINCL INT NULL;
ALTER TABLE FATFATURACLI ADD DTALTER DATETIME NULL;
ALTER TABLE FATFATURACLI ADD CDOPALTER INT NULL;

-- The invoice's lines: one per billed item or package service (cdProduto the service), and for a
-- non-conformity service one row more per billed non-conformity (cdProduto 5, cdNConf) without
-- quantities or values. FLMANUAL 1: a line added by hand, kept when the month is processed again.
ALTER TABLE fatfaturaclidet ADD CDCONTRATO INT NULL;
ALTER TABLE fatfaturaclidet ADD CDITEMCONTRATO INT NULL;
ALTER TABLE fatfaturaclidet ADD CDITEMCONTRATOPACOTE INT NULL;
ALTER TABLE fatfaturaclidet ADD VLSEQNF INT NULL;
ALTER TABLE fatfaturaclidet ADD VLQTDEREAL INT NULL;
ALTER TABLE fatfaturaclidet ADD VLQTDEFAT INT NULL;
ALTER TABLE fatfaturaclidet ADD VLQTDEFRANQ INT NULL;
ALTER TABLE fatfaturaclidet ADD VLQTDEDESCONTO INT NULL;
ALTER TABLE fatfaturaclidet ADD VLQTDEFATREAL INT NULL;
ALTER TABLE fatfaturaclidet ADD VLUNIT MONEY NULL;
ALTER TABLE fatfaturaclidet ADD VLTOTALITEM MONEY NULL;
ALTER TABLE fatfaturaclidet ADD FLITEMADICIONAL SMALLINT NULL;
ALTER TABLE fatfaturaclidet ADD CDCLIORIG INT NULL;
ALTER TABLE fatfaturaclidet ADD FLMANUAL SMALLINT NULL;
CREATE INDEX IX_FATFATURACLIDET_FATURA ON fatfaturaclidet (cdFaturaCli, CDITEMCONTRATO);

-- The fixed-fee unit: only its items may be added to an invoice by hand.
ALTER TABLE FATUNIDADEFATURAMENTO ADD FLFIXO SMALLINT NULL;

-- When the contract's values were last adjusted.
ALTER TABLE FATCONTRATO ADD DTULTIMOREAJUSTE DATETIME NULL;

-- The monthly values of the correction indexes, in percent.
CREATE TABLE FATINDICECORRECAOVALOR (
    CDINDICECORRECAO INT NOT NULL,
    VLANO INT NOT NULL,
    VLMES INT NOT NULL,
    VLINDICE MONEY NOT NULL,
    PRIMARY KEY (CDINDICECORRECAO, VLANO, VLMES)
);

-- The values an adjustment replaced: TPREGISTRO 'I' an item, 'P' a package service, 'G' a value
-- band, keyed by CDREGISTRO. A month that begins before DTINICIOREAJUSTE is billed at
-- VLANTERIOR.
CREATE TABLE FATREAJUSTEHISTORICO (
    CDREAJUSTEHISTORICO INT IDENTITY(1,1) PRIMARY KEY,
    CDCONTRATO INT NOT NULL,
    TPREGISTRO CHAR(1) NOT NULL,
    CDREGISTRO INT NOT NULL,
    VLANTERIOR MONEY NULL,
    VLNOVO MONEY NULL,
    VLINDICE MONEY NULL,
    DTINICIOREAJUSTE DATETIME NOT NULL,
    DTINCL DATETIME NULL,
    CDOPINCL INT NULL
);
CREATE INDEX IX_FATREAJUSTEHISTORICO_REGISTRO ON FATREAJUSTEHISTORICO (TPREGISTRO, CDREGISTRO,
    DTINICIOREAJUSTE);
