#!/usr/bin/env python3
"""Writes a large synthetic GEDCOM file for the speed and memory benchmarks.

The file holds exactly the number of lines asked for, each ended by CR LF: a HEAD record, then
individual and family records made from invented French names, places and dates, then 0 TRLR.
The records vary the way real files do: compound given names, surnames with particles and
blanks, SURN before GIVN, a missing GIVN or SURN line, an extra married name, a NAME line with no
given name, notes that run over CONT lines and sometimes mention GIVN or SURN in their text.

The same arguments always give the same bytes (fixed seed), so a file can be made once and
reused, and its digest compared between machines.

    make_gedcom.py --lines 1000000 -o bench/data/bench-1M.ged
    make_gedcom.py --lines 10000000 -o bench/data/bench-10M.ged --encoding cp1252
"""

import argparse
import random
import sys

GIVEN_MALE = [
    "Jean", "Pierre", "Louis", "Jacques", "François", "Antoine", "Étienne", "Michel", "Joseph",
    "Nicolas", "Claude", "Guillaume", "Honoré", "Benoît", "Mathurin", "Sébastien", "Aurélien",
    "Gaspard", "Anselme", "Thibault", "Léon", "Firmin", "Évariste", "Côme", "Baptiste", "Rémi",
    "Hippolyte", "Augustin", "Barnabé", "Célestin", "Désiré", "Eugène", "Fulbert", "Gérard",
]
GIVEN_FEMALE = [
    "Marie", "Jeanne", "Anne", "Catherine", "Françoise", "Madeleine", "Louise", "Marguerite",
    "Geneviève", "Élisabeth", "Thérèse", "Agathe", "Honorine", "Joséphine", "Cécile", "Adèle",
    "Berthe", "Clémence", "Delphine", "Eulalie", "Félicité", "Héloïse", "Irène", "Justine",
    "Léonie", "Mélanie", "Noémie", "Ophélie", "Pélagie", "Rosalie", "Solange", "Zoé",
]
# Invented surnames of French look; a few carry particles, blanks or hyphens.
SURNAMES = [
    "Vautrelle", "Margerin", "Boissonnade", "Chaumerel", "Dufresnoy", "Lavergnac", "Pécheron",
    "Roussillac", "Tavernier", "Gaudemard", "Fontcouverte", "Malbrouque", "Quérillon", "Sarrazac",
    "Bellegrue", "Courtemanche", "Esquirol", "Frémiot", "Hautecœur", "Jolibois", "Lestrange",
    "Montbazet", "Naudinot", "Orvilliers", "Pradelles", "Rochemaure", "Sauvagnat", "Trémolières",
    "Valdenaire", "Brévannes", "Castelmaure", "Dargelos", "Escoffier", "Gombervaux", "Izarnac",
    "de la Tourelle", "du Moulinet", "de Saint-Aurèle", "Le Bihanic", "Le Goffic", "d'Aubercourt",
    "Lafont-Ribière", "Marchal-Dessaux", "de Villemagne",
]
PLACES = [
    "Saint-Aurèle-sur-Loire, Loiret, France", "Montbazet, Aveyron, France",
    "Pradelles-le-Haut, Haute-Loire, France", "Quérillon, Finistère, France",
    "Roussillac-en-Velay, Haute-Loire, France", "Castelmaure, Aude, France",
    "Villemagne-l'Argentière, Hérault, France", "Bellegrue, Gironde, France",
    "Lyon, Rhône, France", "Paris, Seine, France", "Tours, Indre-et-Loire, France",
    "Nantes, Loire-Inférieure, France", "Besançon, Doubs, France", "Épinal, Vosges, France",
]
MONTHS = ["JAN", "FEB", "MAR", "APR", "MAY", "JUN", "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"]
OCCUPATIONS = [
    "cultivateur", "tisserand", "meunier", "charron", "journalière", "couturière", "instituteur",
    "maréchal-ferrant", "sabotier", "vigneron", "notaire", "aubergiste", "lavandière",
]
NOTE_WORDS = (
    "baptisé le lendemain en l'église paroissiale parrain oncle maternel marraine tante acte "
    "retrouvé aux archives départementales registre paroissial mention marginale témoins présents "
    "domicilié au hameau décédé en sa maison âgé de environ ans selon le recensement de l'an"
).split()


def date(rng, low, high):
    """A GEDCOM date, sometimes only a year or an approximate one, as real files have."""
    year = rng.randint(low, high)
    kind = rng.random()
    if kind < 0.12:
        return f"ABT {year}"
    if kind < 0.2:
        return str(year)
    return f"{rng.randint(1, 28)} {MONTHS[rng.randrange(12)]} {year}"


def note(rng, level, lines):
    """A NOTE of one to four lines; now and then it speaks of GIVN or SURN in its text."""
    first = " ".join(rng.choice(NOTE_WORDS) for _ in range(rng.randint(4, 12)))
    if rng.random() < 0.1:
        first += " (voir SURN et GIVN du registre)"
    lines.append(f"{level} NOTE {first}")
    for _ in range(rng.randrange(4)):
        more = " ".join(rng.choice(NOTE_WORDS) for _ in range(rng.randint(6, 14)))
        lines.append(f"{level + 1} CONT {more}")


def given_name(rng, male):
    pool = GIVEN_MALE if male else GIVEN_FEMALE
    roll = rng.random()
    if roll < 0.2:
        return f"{rng.choice(pool)} {rng.choice(pool)}"
    if roll < 0.3:
        return f"{rng.choice(pool)}-{rng.choice(pool)}"
    return rng.choice(pool)


def name_lines(rng, given, surname, lines):
    """A NAME line with its GIVN and SURN lines, in either order, now and then one of them missing."""
    lines.append(f"1 NAME {given} /{surname}/")
    order = rng.random()
    if order < 0.25:
        lines.append(f"2 SURN {surname}")
        lines.append(f"2 GIVN {given}")
    elif order < 0.93:
        lines.append(f"2 GIVN {given}")
        lines.append(f"2 SURN {surname}")
    elif order < 0.97:
        lines.append(f"2 GIVN {given}")
    else:
        lines.append(f"2 SURN {surname}")


def individual(rng, number, families, lines):
    male = rng.random() < 0.5
    given = given_name(rng, male)
    surname = rng.choice(SURNAMES)
    lines.append(f"0 @I{number}@ INDI")
    if rng.random() < 0.01:
        # A name known only by its surname: the NAME line is not used and its SURN line stays.
        lines.append(f"1 NAME /{surname}/")
        lines.append(f"2 SURN {surname}")
    else:
        name_lines(rng, given, surname, lines)
        if rng.random() < 0.15:
            lines.append("2 NICK " + rng.choice(GIVEN_MALE if male else GIVEN_FEMALE)[:4])
    lines.append(f"1 SEX {'M' if male else 'F'}")
    if not male and rng.random() < 0.2:
        married = rng.choice(SURNAMES)
        name_lines(rng, given, married, lines)
        lines.append("2 TYPE married")
    born = rng.randint(1620, 1900)
    lines.append("1 BIRT")
    lines.append(f"2 DATE {date(rng, born, born)}")
    lines.append(f"2 PLAC {rng.choice(PLACES)}")
    if rng.random() < 0.4:
        lines.append("1 OCCU " + rng.choice(OCCUPATIONS))
    if rng.random() < 0.7:
        lines.append("1 DEAT")
        lines.append(f"2 DATE {date(rng, born + 1, born + 90)}")
        if rng.random() < 0.8:
            lines.append(f"2 PLAC {rng.choice(PLACES)}")
    if rng.random() < 0.35:
        note(rng, 1, lines)
    lines.append(f"1 FAMC @F{rng.randint(1, families)}@")
    if rng.random() < 0.6:
        lines.append(f"1 FAMS @F{rng.randint(1, families)}@")
    lines.append("1 CHAN")
    lines.append(f"2 DATE {rng.randint(1, 28)} {MONTHS[rng.randrange(12)]} {rng.randint(2005, 2024)}")


def family(rng, number, individuals, lines):
    lines.append(f"0 @F{number}@ FAM")
    lines.append(f"1 HUSB @I{rng.randint(1, individuals)}@")
    lines.append(f"1 WIFE @I{rng.randint(1, individuals)}@")
    lines.append("1 MARR")
    lines.append(f"2 DATE {date(rng, 1640, 1920)}")
    lines.append(f"2 PLAC {rng.choice(PLACES)}")
    for _ in range(rng.randrange(7)):
        lines.append(f"1 CHIL @I{rng.randint(1, individuals)}@")
    if rng.random() < 0.15:
        note(rng, 1, lines)


def header(encoding):
    charset = {"utf-8": "UTF-8", "cp1252": "ANSI"}[encoding]
    return [
        "0 HEAD",
        "1 SOUR QUINTOLANE_BANC",
        "2 NAME Banc d'essai Quintolane",
        "2 VERS 1.0",
        "1 DEST ANY",
        "1 DATE 1 JAN 2024",
        "2 TIME 12:00:00",
        "1 SUBM @U1@",
        "1 GEDC",
        "2 VERS 5.5.1",
        "2 FORM LINEAGE-LINKED",
        f"1 CHAR {charset}",
        "1 LANG French",
        "0 @U1@ SUBM",
        "1 NAME Banc d'essai",
    ]


def write(out, line_count, encoding, seed):
    rng = random.Random(seed)
    # Roughly one family for every two people; the numbers only need to look plausible.
    individuals = max(1, line_count // 17)
    families = max(1, individuals // 2)
    head = header(encoding)
    if line_count < len(head) + 1:
        sys.exit(f"at least {len(head) + 1} lines are needed")

    budget = line_count - len(head) - 1  # lines left for the records, the trailer aside
    pending = head
    person = family_number = 0
    written = 0
    while True:
        text = "\r\n".join(pending) + "\r\n"
        out.write(text.encode(encoding))
        written += len(pending)
        if written == line_count - 1:
            break
        pending = []
        # About a thousand records a block: large writes, little Python per line.
        while len(pending) < 20000:
            record = []
            if rng.random() < 0.7:
                person += 1
                individual(rng, person, families, record)
            else:
                family_number += 1
                family(rng, family_number, individuals, record)
            left = budget - (written - len(head)) - len(pending)
            if len(record) > left:
                # Fill the last few lines with one-line note records.
                record = [f"0 @N{k}@ NOTE Fin du fichier d'essai" for k in range(1, left + 1)]
            pending.extend(record)
            if len(pending) + written == line_count - 1:
                break
    out.write("0 TRLR\r\n".encode(encoding))


def main():
    parser = argparse.ArgumentParser(description="Writes a synthetic GEDCOM file of a given number of lines.")
    parser.add_argument("--lines", type=int, required=True, help="number of lines, the trailer included")
    parser.add_argument("-o", "--output", required=True, help="file to write ('-' for standard output)")
    parser.add_argument("--encoding", choices=["utf-8", "cp1252"], default="utf-8",
                        help="8-bit text as UTF-8 (default) or as Windows-1252")
    parser.add_argument("--seed", type=int, default=1789, help="seed of the generator (default 1789)")
    args = parser.parse_args()

    if args.output == "-":
        write(sys.stdout.buffer, args.lines, args.encoding, args.seed)
    else:
        with open(args.output, "wb", buffering=1 << 20) as out:
            write(out, args.lines, args.encoding, args.seed)


if __name__ == "__main__":
    main()
