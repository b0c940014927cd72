-- databases: domains
-- The domain list that the login reads (EXEC SPRETORNADOMINIOS 1): one row per installation
-- database an operator may work in; the password is kept scrambled.

CREATE TABLE Dominio (
    cdDominio INT NOT NULL,
    DSNOMEDOMINIO VARCHAR(60) NOT NULL,
    dsDataBaseName VARCHAR(128) NOT NULL,
    dsNumeroIP VARCHAR(255) NULL,
    dsNomeAliasBDE VARCHAR(60) NULL,
    dsLoginBanco VARCHAR(60) NULL,
    dsSenhaBanco VARCHAR(255) NULL,
    FLBASECLIENTE SMALLINT NOT NULL DEFAULT 0,
    flAtivo BIT NOT NULL DEFAULT 1,
    CONSTRAINT PK_Dominio PRIMARY KEY (cdDominio)
);

-- Customers whose data lie in a segregated base: the customer (cdCliTarv, its code in the
-- business database) and the domain (CDBASE, a cdDominio) that holds them.
CREATE TABLE BASECLIENTE (
    cdCliTarv INT NOT NULL,
    CDBASE INT NOT NULL,
    CONSTRAINT PK_BASECLIENTE PRIMARY KEY (cdCliTarv, CDBASE)
);
