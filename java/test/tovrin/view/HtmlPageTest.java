package tovrin.view;

import static org.junit.jupiter.api.Assertions.*;
import static org.junit.jupiter.api.Assumptions.assumeTrue;

import java.io.ByteArrayOutputStream;
import java.io.IOException;
import java.io.PrintStream;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.HashMap;
import java.util.List;
import java.util.Map;
import java.util.concurrent.TimeUnit;
import java.util.regex.Matcher;
import java.util.regex.Pattern;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.api.io.TempDir;
import tovrin.cli.DotPlot;

/**
 * The --html page: self-contained (nothing it would fetch), its data where the
 * page reads them, and its modules bundled into one script that node runs
 * with the same result as the modules themselves.
 */
class HtmlPageTest {
  @TempDir Path dir;

  static final Pattern EXTERNAL = Pattern.compile("\\b(src|href)\\s*=|@import|url\\(", Pattern.CASE_INSENSITIVE);
  static final Pattern DATA = Pattern.compile("<script type=\"application/json\" id=\"([a-z-]+)\">(.*?)</script>",
      Pattern.DOTALL);
  static final Pattern MODULE = Pattern.compile("<script type=\"module\">\n(.*?)\n</script>", Pattern.DOTALL);

  static byte[] b(String s) {
    return s.getBytes(StandardCharsets.UTF_8);
  }

  /** Runs a module in node; its standard output. */
  String node(String module) throws Exception {
    assumeTrue(new java.io.File("/usr/bin/node").canExecute(), "node is not installed");
    Path f = Files.createTempFile(dir, "bundle-", ".mjs");
    Files.writeString(f, module);
    Process p = new ProcessBuilder("/usr/bin/node", f.toString()).redirectErrorStream(true).start();
    String out = new String(p.getInputStream().readAllBytes(), StandardCharsets.UTF_8);
    assertTrue(p.waitFor(60, TimeUnit.SECONDS));
    assertEquals(0, p.exitValue(), out);
    return out;
  }

  @Test
  void thePageHoldsItsDataAndScriptAndFetchesNothing() throws Exception {
    String run = "{\"title\":\"a </script><script>alert(1)</script> <!-- b\",\"n\":1}";
    byte[] cells = {'T', 'V', 'C', '1', 1, 2, 3};
    String html = new String(HtmlPage.of(new PageFiles(ViewFixture.PAGE), run, "{\"view\":{}}\n", cells),
        StandardCharsets.UTF_8);
    String style = html.substring(html.indexOf("<style>"), html.indexOf("</style>"));
    assertEquals("<style>\nbody { margin: 0 }\n\n", style);
    assertFalse(EXTERNAL.matcher(html).find(), html);
    assertEquals(1, html.split("</script>", -1).length - 1 - 3, "one module script and three data elements");
    Matcher d = DATA.matcher(html);
    StringBuilder data = new StringBuilder();
    while (d.find()) data.append(d.group(1)).append('=').append(d.group(2)).append('\n');
    assertEquals("tovrin-run={\"title\":\"a \\u003c/script>\\u003cscript>alert(1)\\u003c/script> \\u003c!-- b\","
        + "\"n\":1}\ntovrin-view={\"view\":{}}\ntovrin-cells=\"VFZDMQECAw==\"\n", data.toString());
    Matcher m = MODULE.matcher(html);
    assertTrue(m.find(), html);
    assertEquals("42\n", node(m.group(1) + "\nconsole.log(globalThis.result);\n"));
    // The data read back as the page reads them.
    StringBuilder js = new StringBuilder("const html = ").append(jsString(html)).append(";\n");
    js.append("const re = /<script type=\"application\\/json\" id=\"([a-z-]+)\">([\\s\\S]*?)<\\/script>/g;\n")
        .append("for (const [, id, text] of html.matchAll(re)) console.log(id, JSON.stringify(JSON.parse(text)));\n");
    assertEquals("tovrin-run {\"title\":\"a </script><script>alert(1)</script> <!-- b\",\"n\":1}\n"
        + "tovrin-view {\"view\":{}}\ntovrin-cells \"VFZDMQECAw==\"\n", node(js.toString()));
  }

  static String jsString(String s) {
    return "\"" + s.replace("\\", "\\\\").replace("\"", "\\\"").replace("\n", "\\n").replace("\u2028", "\\u2028")
        .replace("\u2029", "\\u2029") + "\"";
  }

  @Test
  void everyImportAndExportFormTheModulesUse() throws Exception {
    Map<String, byte[]> files = new HashMap<>(ViewFixture.PAGE);
    files.put("viewer.js", b("import * as V from './views.js';\nimport {\n  scale as s,\n  Box,\n} from './shapes.js';\n"
        + "import { twice } from './util.js';\n"
        + "const parts = [V.area(2, 3), s(new Box(4), 2).w, twice(V.HALF), await V.later(5), V.tag];\n"
        + "globalThis.result = parts.join(' ') + ' <\\/script> ' + '</scr' + 'ipt>';\n"));
    files.put("views.js", b("import { twice } from './util.js';\nimport { Box } from './shapes.js';\n"
        + "export const HALF = 0.5;\nexport async function later(x) {\n  return twice(x);\n}\n"
        + "function area(w, h) {\n  return new Box(w).w * h;\n}\nconst tag = 'views';\nexport { area, tag as tag };\n"));
    files.put("shapes.js", b("import { twice } from './util.js';\nexport class Box {\n  constructor(w) {\n"
        + "    this.w = twice(w) / 2;\n  }\n}\nexport function scale(b, f) {\n  return new Box(b.w * f);\n}\n"));
    String html = new String(HtmlPage.of(new PageFiles(files), "{}", "{}", new byte[0]), StandardCharsets.UTF_8);
    Matcher m = MODULE.matcher(html);
    assertTrue(m.find());
    String code = m.group(1);
    assertEquals(1, code.split("// util\\.js", -1).length - 1, "a module imported thrice is bundled once");
    assertFalse(code.contains("</script"), code);
    assertEquals("6 8 1 10 views </script> </script>\n", node(code + "\nconsole.log(globalThis.result);\n"));
  }

  @Test
  void aModuleTheBundleWouldBreakIsRefused() {
    for (String bad : List.of("export default function f() {}\n", "export * from './util.js';\n",
        "const m = import('./util.js');\n", "console.log(import.meta.url);\n", "import './util.js';\n",
        "import x from './util.js';\n", "import { twice } from '/page/util.js';\n")) {
      Map<String, byte[]> files = new HashMap<>(ViewFixture.PAGE);
      files.put("viewer.js", b(bad));
      IOException ex = assertThrows(IOException.class, () -> HtmlPage.of(new PageFiles(files), "{}", "{}", new byte[0]),
          bad);
      assertTrue(ex.getMessage().startsWith("cannot put the page's module viewer.js inline: an import or export of a"
          + " form it does not take, near line 1: "), ex.getMessage());
    }
    Map<String, byte[]> circle = new HashMap<>(ViewFixture.PAGE);
    circle.put("util.js", b("import { x } from './viewer.js';\nexport function twice(v) { return 2 * v; }\n"));
    IOException ex = assertThrows(IOException.class, () -> HtmlPage.of(new PageFiles(circle), "{}", "{}",
        new byte[0]));
    assertEquals("the page's modules import each other in a circle, through viewer.js", ex.getMessage());
  }

  /** The real page of this build, once it is there: bundled, and the bundle is a module node can parse. */
  @Test
  void theBuildsPageBundles() throws Exception {
    PageFiles page = PageFiles.fromBuild();
    assumeTrue(page.hasPage(), "the viewer's page is not in this build");
    String html = new String(HtmlPage.of(page, "{}", "{}", new byte[0]), StandardCharsets.UTF_8);
    assertFalse(Pattern.compile("<script[^>]*\\bsrc=|<link[^>]*stylesheet").matcher(html).find(), html);
    Matcher m = MODULE.matcher(html);
    assertTrue(m.find());
    assumeTrue(new java.io.File("/usr/bin/node").canExecute(), "node is not installed");
    Path f = Files.createTempFile(dir, "page-", ".mjs");
    Files.writeString(f, m.group(1));
    Process p = new ProcessBuilder("/usr/bin/node", "--check", f.toString()).redirectErrorStream(true).start();
    String out = new String(p.getInputStream().readAllBytes(), StandardCharsets.UTF_8);
    assertTrue(p.waitFor(60, TimeUnit.SECONDS));
    assertEquals(0, p.exitValue(), out);
  }

  /** The command writes the page beside the picture, or says why it cannot. */
  @Test
  void theCommandWritesThePage() throws Exception {
    Path src = dir.resolve("src.fa"), qry = dir.resolve("qry.fa"), out = dir.resolve("p.html");
    ViewFixture.writeGenomes(src, qry);
    ByteArrayOutputStream o = new ByteArrayOutputStream(), e = new ByteArrayOutputStream();
    int status = DotPlot.run(List.of("--tmp", dir.toString(), "--layout", "--html", out.toString(), src.toString(),
        qry.toString(), dir.resolve("o.png").toString()), new PrintStream(o, true, StandardCharsets.UTF_8),
        new PrintStream(e, true, StandardCharsets.UTF_8));
    if (!PageFiles.fromBuild().hasPage()) {
      assertEquals(1, status);
      assertEquals("dotplot: cannot write '" + out + "': the viewer's page is not in this build (run: bash"
          + " scripts/build.sh build)\n", e.toString(StandardCharsets.UTF_8));
      assertFalse(Files.exists(out));
      return;
    }
    assertEquals(0, status, e.toString(StandardCharsets.UTF_8));
    assertTrue(o.toString(StandardCharsets.UTF_8).contains(", the page to " + out), o.toString());
    String html = Files.readString(out);
    Matcher d = DATA.matcher(html);
    Map<String, String> data = new HashMap<>();
    while (d.find()) data.put(d.group(1), d.group(2));
    assertEquals(List.of("tovrin-cells", "tovrin-run", "tovrin-view"), data.keySet().stream().sorted().toList());
    assertTrue(data.get("tovrin-run").contains("\"layout\":true,") && data.get("tovrin-run").contains("\"turned\":[\"q2\"]"));
    assertTrue(data.get("tovrin-view").startsWith("{\"view\":{\"source\":[],\"query\":[],"));
  }
}
