-- The vehicle consultation's reading of the tracking companies: the kinds of bait units
-- (iscas) a company supplies, as a list of kind digits; "5" marks an immobilizer technology.
ALTER TABLE EmpRastreamento ADD dsTipoRastrIsca VARCHAR(20) NULL;
