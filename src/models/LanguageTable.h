// The language codes of PBX records, in their listing order, with the flag code of each.
// Read by the build (cmake/Icons.cmake) to bundle the flags: keep one entry per line.
// HALIX_LANGUAGE(name, flag code)
HALIX_LANGUAGE(fr, "fr")
HALIX_LANGUAGE(en, "gb")
HALIX_LANGUAGE(en_AU, "au")
HALIX_LANGUAGE(es, "es")
HALIX_LANGUAGE(de, "de")
HALIX_LANGUAGE(nl, "nl")
HALIX_LANGUAGE(nl_PE, "be")
HALIX_LANGUAGE(ar, "sa")
HALIX_LANGUAGE(he, "il")
HALIX_LANGUAGE(it, "it")
