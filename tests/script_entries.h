// The entries of one menu in scripts that code page 437 lacks, for the tests
// of the run's font on every host: Polish, Russian, Greek, Chinese (wide) and
// German with a dash.
#pragma once

#include <string>
#include <vector>

namespace taviron {

inline const std::vector<std::string> kScriptEntries = {
    "Polski: Za\u017c\u00f3\u0142\u0107 g\u0119\u015bl\u0105 ja\u017a\u0144",
    "\u0420\u0443\u0441\u0441\u043a\u0438\u0439: \u0421\u0431\u043e\u0440\u043a\u0430 "
    "\u043f\u0440\u043e\u0435\u043a\u0442\u0430",
    "\u0395\u03bb\u03bb\u03b7\u03bd\u03b9\u03ba\u03ac: \u0394\u03bf\u03ba\u03b9\u03bc\u03ae",
    "\u4e2d\u6587\uff1a\u6784\u5efa",
    "Men\u00fc \u2013 \u00dcbersicht",
};

// A menu file of the entries under the heading "Build".
inline std::string ScriptsMenu(const std::vector<std::string>& entries = kScriptEntries) {
  std::string text = "Build\n";
  for (const std::string& entry : entries) text += entry + "\n";
  return text;
}

}  // namespace taviron
