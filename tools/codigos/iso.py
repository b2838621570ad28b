#!/usr/bin/env python3
"""Authors CB_UF, CB_PAIS and CB_MOEDA from Debian's iso-codes package.

Rules (also in data/README.md):
- CB_UF: the 27 federative units of ISO 3166-2 "BR-xx", code without "BR-".
- CB_PAIS: the ISO 3166-1 countries as they stood on the cut-off date: the
  current list less the countries created after it, plus the countries of
  ISO 3166-3 withdrawn after it, with the numeric code they had then.
  Co_Pais is the numeric code, except Brazil, which takes "105"; "000" is the
  row for no country. Co_Pais_N is the numeric value of Co_Pais. Names are
  the pt_BR names in upper case without diacritics.
- CB_MOEDA: the ISO 4217 currencies that were legal tender on the cut-off
  date (funds, metals and test codes are left out): the current list less
  the currencies introduced after it, plus those withdrawn after it.
  Co_Moeda is the numeric code; a name shared by two currencies is followed
  by the alphabetic code.

Usage: tools/codigos/iso.py [iso-codes json folder] [locale folder]
"""

import gettext
import json
import os
import sys

from comum import grava_tsv, maiusculas_sem_acento

# The tables describe the world of the declaration's calendar year.
DATA_CORTE = "2004-12-31"

CODIGO_BRASIL = "105"
CODIGO_NENHUM = "000"

# Countries created since 2003, by alpha-3: the date they entered ISO 3166-1.
# Serbia and Montenegro entered when Yugoslavia left the list.
CRIACAO_PAIS = {
    "SCG": "2003-07-23",
    "GGY": "2006-03-29", "IMN": "2006-03-29", "JEY": "2006-03-29",
    "MNE": "2006-09-26", "SRB": "2006-09-26",
    "BLM": "2007-09-21", "MAF": "2007-09-21",
    "BES": "2010-12-15", "CUW": "2010-12-15", "SXM": "2010-12-15",
    "SSD": "2011-08-09",
}
# Numeric codes changed since: alpha-3 -> (date of the change, code before it).
NUMERICO_ANTERIOR = {"SDN": ("2011-08-09", "736")}

# Currencies introduced since 2005: alphabetic code -> date of introduction.
INTRODUCAO_MOEDA = {
    "TRY": "2005-01-01", "RON": "2005-07-01", "AZN": "2006-01-01",
    "MZN": "2006-07-01", "RSD": "2006-10-25", "SDG": "2007-01-10",
    "GHS": "2007-07-01", "TMT": "2009-01-01", "ZWL": "2009-02-02",
    "SSP": "2011-07-18", "ZMW": "2013-01-01", "BYN": "2016-07-01",
    "MRU": "2018-01-01", "STN": "2018-01-01", "VES": "2018-08-20",
    "VED": "2021-10-01", "SLE": "2022-07-01",
}
# Currencies withdrawn since, absent from the current list: alphabetic code,
# numeric code, pt_BR name, date of introduction (None: long before 2004),
# date of withdrawal.
MOEDAS_RETIRADAS = [
    ("AZM", "031", "Manate azerbaijano", None, "2006-01-01"),
    ("BYR", "974", "Rublo bielorrusso", None, "2016-07-01"),
    ("CSD", "891", "Dinar sérvio", "2003-07-23", "2006-10-25"),
    ("CYP", "196", "Libra cipriota", None, "2008-01-01"),
    ("EEK", "233", "Coroa estoniana", None, "2011-01-01"),
    ("GHC", "288", "Cedi", None, "2007-07-01"),
    ("LTL", "440", "Litas lituano", None, "2015-01-01"),
    ("LVL", "428", "Lats letão", None, "2014-01-01"),
    ("MRO", "478", "Uguia", None, "2018-01-01"),
    ("MTL", "470", "Lira maltesa", None, "2008-01-01"),
    ("MZM", "508", "Metical", None, "2006-07-01"),
    ("ROL", "642", "Leu romeno", None, "2005-07-01"),
    ("SDD", "736", "Dinar sudanês", None, "2007-01-10"),
    ("SIT", "705", "Tolar esloveno", None, "2007-01-01"),
    ("SKK", "703", "Coroa eslovaca", None, "2009-01-01"),
    ("STD", "678", "Dobra", None, "2018-01-01"),
    ("TMM", "795", "Manate turcomano", None, "2009-01-01"),
    ("TRL", "792", "Lira turca", None, "2005-01-01"),
    ("VEB", "862", "Bolívar", None, "2008-01-01"),
    ("ZMK", "894", "Kwacha zambiano", None, "2013-01-01"),
    ("ZWD", "716", "Dólar do Zimbábue", None, "2006-08-01"),
]
# ISO 4217 entries that are not a currency in circulation.
NAO_MOEDAS = {"BOV", "CHE", "CHW", "CLF", "COU", "MXV", "USN", "UYI", "UYW",
              "XAG", "XAU", "XBA", "XBB", "XBC", "XBD", "XPD", "XPT", "XSU",
              "XTS", "XUA", "XXX"}


def carrega(pasta, nome, chave):
    with open(os.path.join(pasta, nome), encoding="utf-8") as f:
        return json.load(f)[chave]


def traducao(locais, dominio):
    return gettext.translation(dominio, localedir=locais, languages=["pt_BR"]).gettext


def vigente(criacao, retirada=None):
    """In force on the cut-off date: created by then and not yet withdrawn."""
    return (criacao is None or criacao <= DATA_CORTE) and (
        retirada is None or retirada > DATA_CORTE)


def paises(pasta, locais):
    t1 = traducao(locais, "iso_3166-1")
    t3 = traducao(locais, "iso_3166-3")
    linhas = [(CODIGO_NENHUM, "", 0)]

    def inclui(alpha_3, numerico, nome):
        if alpha_3 == "BRA":
            numerico = CODIGO_BRASIL
        elif alpha_3 in NUMERICO_ANTERIOR and NUMERICO_ANTERIOR[alpha_3][0] > DATA_CORTE:
            numerico = NUMERICO_ANTERIOR[alpha_3][1]
        linhas.append((numerico, maiusculas_sem_acento(nome), int(numerico)))

    for p in carrega(pasta, "iso_3166-1.json", "3166-1"):
        if vigente(CRIACAO_PAIS.get(p["alpha_3"])):
            inclui(p["alpha_3"], p["numeric"], t1(p.get("common_name", p["name"])))
    for p in carrega(pasta, "iso_3166-3.json", "3166-3"):
        retirada = p.get("withdrawal_date")
        if "numeric" in p and vigente(CRIACAO_PAIS.get(p["alpha_3"]), retirada):
            inclui(p["alpha_3"], p["numeric"], t3(p["name"]))
    linhas.sort()
    codigos = [p[0] for p in linhas]
    assert len(codigos) == len(set(codigos)), "country codes clash"
    assert ("105", "BRASIL", 105) in linhas
    return linhas


def moedas(pasta, locais):
    t4 = traducao(locais, "iso_4217")
    lista = [(m["numeric"], t4(m["name"]), m["alpha_3"])
             for m in carrega(pasta, "iso_4217.json", "4217")
             if m["alpha_3"] not in NAO_MOEDAS and vigente(INTRODUCAO_MOEDA.get(m["alpha_3"]))]
    atuais = {m[2] for m in lista}
    for alpha, numerico, nome, introducao, retirada in MOEDAS_RETIRADAS:
        assert alpha not in atuais, alpha
        if vigente(introducao, retirada):
            lista.append((numerico, nome, alpha))
    lista = [(c, maiusculas_sem_acento(n), a) for c, n, a in lista]
    # A name shared by two currencies takes the alphabetic code after it.
    nomes = [m[1] for m in lista]
    lista = sorted((c, n if nomes.count(n) == 1 else "%s (%s)" % (n, a)) for c, n, a in lista)
    codigos = [m[0] for m in lista]
    assert len(codigos) == len(set(codigos)), "currency codes clash"
    return lista


def main():
    pasta = sys.argv[1] if len(sys.argv) > 1 else "/usr/share/iso-codes/json"
    locais = sys.argv[2] if len(sys.argv) > 2 else "/usr/share/locale"

    t2 = traducao(locais, "iso_3166-2")
    ufs = sorted((s["code"][3:], t2(s["name"]))
                 for s in carrega(pasta, "iso_3166-2.json", "3166-2")
                 if s["code"].startswith("BR-"))
    assert len(ufs) == 27, len(ufs)
    grava_tsv("CB_UF", ["Co_UF", "No_UF"], ufs)

    grava_tsv("CB_PAIS", ["Co_Pais", "No_PAIS", "Co_Pais_N"], paises(pasta, locais))
    grava_tsv("CB_MOEDA", ["Co_Moeda", "No_Moeda"], moedas(pasta, locais))


if __name__ == "__main__":
    main()
