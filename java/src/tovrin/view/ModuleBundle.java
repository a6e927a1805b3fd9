package tovrin.view;

import java.io.IOException;
import java.util.ArrayList;
import java.util.HashSet;
import java.util.LinkedHashMap;
import java.util.List;
import java.util.Map;
import java.util.Set;
import java.util.regex.Matcher;
import java.util.regex.Pattern;

/**
 * The page's ES modules as one module script, for the --html page, which must
 * hold its script inline (a module cannot import a file from a page opened
 * without a server). Each module becomes a function run once, in an order in
 * which every module comes after those it imports, returning its exports;
 * its imports become constants taken from those. The modules keep to plain
 * static forms, which are all this reads:
 * {@code import { a, b as c } from './x.js';}, {@code import * as X from './x.js';},
 * {@code export function|async function|class|const|let NAME} at the start of
 * a line, and {@code export { a, b as c };}. Anything else that imports or
 * exports is refused, so that a page the bundle would break is never written.
 */
final class ModuleBundle {
  private static final Pattern IMPORT_NAMED =
      Pattern.compile("(?m)^import\\s*\\{([^}]*)\\}\\s*from\\s*['\"]\\./([A-Za-z0-9._-]+)['\"]\\s*;?");
  private static final Pattern IMPORT_ALL =
      Pattern.compile("(?m)^import\\s*\\*\\s*as\\s+([A-Za-z_$][\\w$]*)\\s+from\\s*['\"]\\./([A-Za-z0-9._-]+)['\"]\\s*;?");
  private static final Pattern EXPORT_DECL =
      Pattern.compile("(?m)^export\\s+((?:async\\s+)?function\\s*\\*?|class|const|let)\\s+([A-Za-z_$][\\w$]*)");
  private static final Pattern EXPORT_LIST = Pattern.compile("(?m)^export\\s*\\{([^}]*)\\}\\s*;?");
  private static final Pattern OTHER = Pattern.compile("(?m)^\\s*(import|export)\\b|\\bimport\\s*\\(|\\bimport\\.meta\\b");

  private final PageFiles mFiles;
  /** Module name -> its bundled text, in the order written. */
  private final Map<String, String> mDone = new LinkedHashMap<>();
  private final Set<String> mVisiting = new HashSet<>();

  private ModuleBundle(PageFiles files) {
    mFiles = files;
  }

  /** The module entry and every module it imports, as the text of one module script. */
  static String of(PageFiles files, String entry) throws IOException {
    ModuleBundle b = new ModuleBundle(files);
    b.add(entry, true);
    return String.join("\n", b.mDone.values());
  }

  private void add(String name, boolean entry) throws IOException {
    if (mDone.containsKey(name)) return;
    if (!mVisiting.add(name)) throw new IOException("the page's modules import each other in a circle, through " + name);
    String text = mFiles.text(name);
    if (text == null) throw new IOException("the page has no module " + name);
    StringBuilder out = new StringBuilder(text.length() + 256);

    // Imports first: the modules they name are bundled before this one.
    Map<String, String> exports = new LinkedHashMap<>();  // exported name -> local name
    StringBuilder body = new StringBuilder();
    Matcher m = Pattern.compile(IMPORT_NAMED.pattern() + "|" + IMPORT_ALL.pattern()).matcher(text);
    int at = 0;
    while (m.find()) {
      body.append(text, at, m.start());
      at = m.end();
      String stmt = m.group();
      Matcher named = IMPORT_NAMED.matcher(stmt), all = IMPORT_ALL.matcher(stmt);
      if (named.matches()) {
        add(named.group(2), false);
        List<String> parts = new ArrayList<>();
        for (String item : named.group(1).split(",")) {
          item = item.strip();
          if (item.isEmpty()) continue;
          String[] w = item.split("\\s+as\\s+");
          parts.add(w.length == 2 ? w[0].strip() + ": " + w[1].strip() : item);
        }
        body.append("const { ").append(String.join(", ", parts)).append(" } = ").append(var(named.group(2))).append(';');
      } else if (all.matches()) {
        add(all.group(2), false);
        body.append("const ").append(all.group(1)).append(" = ").append(var(all.group(2))).append(';');
      }
    }
    body.append(text.substring(at));

    // Exports: the keyword dropped, the names returned.
    String code = body.toString();
    m = EXPORT_DECL.matcher(code);
    StringBuilder b2 = new StringBuilder();
    at = 0;
    while (m.find()) {
      b2.append(code, at, m.start()).append(m.group(1)).append(' ').append(m.group(2));
      exports.put(m.group(2), m.group(2));
      at = m.end();
    }
    b2.append(code.substring(at));
    code = b2.toString();
    m = EXPORT_LIST.matcher(code);
    b2 = new StringBuilder();
    at = 0;
    while (m.find()) {
      b2.append(code, at, m.start());
      for (String item : m.group(1).split(",")) {
        item = item.strip();
        if (item.isEmpty()) continue;
        String[] w = item.split("\\s+as\\s+");
        exports.put(w.length == 2 ? w[1].strip() : item, w[0].strip());
      }
      at = m.end();
    }
    b2.append(code.substring(at));
    code = b2.toString();
    Matcher other = OTHER.matcher(code);
    if (other.find()) {
      int line = 1 + (int) code.substring(0, other.start()).chars().filter(c -> c == '\n').count();
      throw new IOException("cannot put the page's module " + name + " inline: an import or export of a form it does"
          + " not take, near line " + line + ": " + firstLine(code.substring(other.start())));
    }

    if (entry) {
      out.append("// ").append(name).append('\n').append(code);
    } else {
      out.append("// ").append(name).append('\n').append("const ").append(var(name)).append(" = (() => {\n")
          .append(code).append("\nreturn Object.freeze({");
      boolean first = true;
      for (Map.Entry<String, String> e : exports.entrySet()) {
        out.append(first ? " " : ", ").append(e.getKey().equals(e.getValue()) ? e.getKey() : e.getKey() + ": "
            + e.getValue());
        first = false;
      }
      out.append(" });\n})();\n");
    }
    mVisiting.remove(name);
    mDone.put(name, out.toString());
  }

  /** The constant that holds a module's exports. */
  private static String var(String module) {
    return "$module_" + module.replaceAll("[^A-Za-z0-9]", "_");
  }

  private static String firstLine(String s) {
    int nl = s.indexOf('\n');
    return (nl < 0 ? s : s.substring(0, nl)).strip();
  }
}
