#!/usr/bin/env python3
"""Authors CB_UF, CB_PAIS and CB_MOEDA from Debian's iso-codes package.

Rules (also in data/README.md):
- CB_UF: the 27 federative units of ISO 3166-2 "BR-xx", code without "BR-".
- CB_PAIS: every ISO 3166-1 country; Co_Pais is its numeric code, except
  Brazil, which takes "105"; "000" is the row for no country. Co_Pais_N is the
  numeric value of Co_Pais. Names are the pt_BR names in upper case without
  diacritics.
- CB_MOEDA: every ISO 4217 currency that is legal tender (funds, metals and
  test codes are left out); Co_Moeda is its numeric code; a name shared by
  two currencies is followed by the alphabetic code.

Usage: tools/codigos/iso.py [iso-codes json folder] [locale folder]
"""

import gettext
import json
import os
import sys

from comum import grava_tsv, maiusculas_sem_acento

CODIGO_BRASIL = "105"
CODIGO_NENHUM = "000"
# ISO 4217 entries that are not a currency in circulation.
NAO_MOEDAS = {"BOV", "CHE", "CHW", "CLF", "COU", "MXV", "USN", "UYI", "UYW",
              "XAG", "XAU", "XBA", "XBB", "XBC", "XBD", "XPD", "XPT", "XSU",
              "XTS", "XUA", "XXX"}


def carrega(pasta, nome, chave):
    with open(os.path.join(pasta, nome), encoding="utf-8") as f:
        return json.load(f)[chave]


def traducao(locais, dominio):
    return gettext.translation(dominio, localedir=locais, languages=["pt_BR"]).gettext


def main():
    pasta = sys.argv[1] if len(sys.argv) > 1 else "/usr/share/iso-codes/json"
    locais = sys.argv[2] if len(sys.argv) > 2 else "/usr/share/locale"

    t2 = traducao(locais, "iso_3166-2")
    ufs = sorted((s["code"][3:], t2(s["name"]))
                 for s in carrega(pasta, "iso_3166-2.json", "3166-2")
                 if s["code"].startswith("BR-"))
    assert len(ufs) == 27, len(ufs)
    grava_tsv("CB_UF", ["Co_UF", "No_UF"], ufs)

    t1 = traducao(locais, "iso_3166-1")
    paises = [(CODIGO_NENHUM, "", 0)]
    for p in carrega(pasta, "iso_3166-1.json", "3166-1"):
        codigo = CODIGO_BRASIL if p["alpha_2"] == "BR" else p["numeric"]
        nome = maiusculas_sem_acento(t1(p.get("common_name", p["name"])))
        paises.append((codigo, nome, int(codigo)))
    paises.sort()
    codigos = [p[0] for p in paises]
    assert len(codigos) == len(set(codigos)), "country codes clash"
    assert ("105", "BRASIL", 105) in paises
    grava_tsv("CB_PAIS", ["Co_Pais", "No_PAIS", "Co_Pais_N"], paises)

    t4 = traducao(locais, "iso_4217")
    moedas = [(m["numeric"], maiusculas_sem_acento(t4(m["name"])), m["alpha_3"])
              for m in carrega(pasta, "iso_4217.json", "4217")
              if m["alpha_3"] not in NAO_MOEDAS]
    # A name shared by two currencies takes the alphabetic code after it.
    nomes = [m[1] for m in moedas]
    moedas = sorted((c, n if nomes.count(n) == 1 else "%s (%s)" % (n, a))
                    for c, n, a in moedas)
    grava_tsv("CB_MOEDA", ["Co_Moeda", "No_Moeda"], moedas)


if __name__ == "__main__":
    main()
