package tovrin.plot;

import java.io.IOException;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.ArrayDeque;
import java.util.ArrayList;
import java.util.Deque;
import java.util.HashMap;
import java.util.List;
import java.util.Map;
import tovrin.input.FastaInput;
import tovrin.input.InputException;
import tovrin.input.TempDir;

/**
 * Computes the grid of a plot from the parts of its plan (PartPlan) on worker
 * threads, within the plan's memory budget.
 *
 * <p>The work is every pair of a part and a query segment. A part is one engine
 * with the part's index; the engine compares the query segments one at a time,
 * each in a file of its own behind a first query that has no hits (written once,
 * read by every part, removed when every part is done with it), and after each
 * comparison the rows of that segment are read back into the grid, column c of
 * the part going to the plot's column of the piece it falls in. A worker thread
 * takes an engine whose part still has segments to compare; when none is free it
 * loads the next part (largest first) if the engines in memory leave room for its
 * estimate, or another engine of a part whose remaining segments would give it at
 * least as much to compare as building its index costs (so that a source of one
 * part still keeps every thread busy when the query has many records); otherwise it
 * waits. A
 * segment's counts depend only on the part's index, so which engine compares it,
 * and in which order, changes nothing: the grid's 64-bit sums are the same for
 * every number of threads.
 *
 * <p>Engines are made at the start of a plot, before the k-mer length is set
 * (PlotEngine.Span). With PlotSettings.keepIndexes, and when every part fits in
 * memory at once, one engine of each part is kept with its index after the plot:
 * a next plot whose plan has a part with the same key (the same pieces at the same
 * scale and padding) compares against it without indexing again. close() frees them.
 */
final class PlotComputer implements AutoCloseable {
  /** Read-back entries a worker gathers before adding them to the grid. */
  private static final int FLUSH = 1 << 16;

  private final PlotSettings mSettings;
  private final TempDir mTmp;
  private final FastaInput mSource, mQuery;
  /** Engines kept from the last plot, by part key, each with its index. */
  private final Map<Object, PlotEngine> mKept = new HashMap<>();

  PlotComputer(PlotSettings settings, TempDir tmp, FastaInput source, FastaInput query) {
    mSettings = settings;
    mTmp = tmp;
    mSource = source;
    mQuery = query;
  }

  /** Worker threads for the settings: PlotSettings.threads, or one per core. */
  static int threads(PlotSettings s) {
    return s.threads > 0 ? s.threads : Math.max(1, Runtime.getRuntime().availableProcessors());
  }

  /** Indexes of the last plot kept for the next (for tests). */
  int keptIndexes() {
    return mKept.size();
  }

  /** The grid of src against qry as the plan shares the source out. */
  PlotGrid compute(PartPlan plan, Axis src, Axis qry) throws InputException {
    int threads = threads(mSettings);
    mSettings.notes.report(plan.describe(threads, qry.segments.size()));
    Run run = new Run(plan, src, qry, threads);
    run.execute();
    return run.grid;
  }

  /** Frees the kept indexes. */
  @Override
  public void close() {
    for (PlotEngine e : mKept.values()) e.close();
    mKept.clear();
  }

  /** One part's share of the work. */
  private static final class PartWork {
    final PartPlan.Part part;
    final Object key;
    final int number;            // 1-based, in plan order
    int nextQuery;               // the next query segment nobody has taken
    int doneQueries;
    int engines;                 // engines of this part, building, working or free
    int built;                   // of these, those with their index built
    final Deque<PlotEngine> free = new ArrayDeque<>();
    boolean everLoaded;
    long indexNanos = -1;        // building its index, once measured
    long compareNanos, comparedBases;

    PartWork(PartPlan.Part part, Object key, int number) {
      this.part = part;
      this.key = key;
      this.number = number;
    }
  }

  /** What a worker is to do next: compare with an engine of a part, after loading its index when load is set. */
  private record Task(PartWork work, PlotEngine engine, boolean load) {}

  /** One plot's computation. */
  private final class Run {
    final PartPlan plan;
    final Axis src, qry;
    final int threads;
    final PlotGrid grid;
    final List<PartWork> work = new ArrayList<>();
    final long[] untakenFrom;    // query bases of segments i.. (for the second-engine estimate)
    final QueryFiles queries;
    final Deque<PlotEngine> pool = new ArrayDeque<>();
    final boolean keepAll;
    long inUse;                  // estimated bytes of the loaded engines
    int neverLoaded;             // parts still to load for the first time
    int pairsDone;
    int indexesBuilt;
    long indexCpu, compareCpu, busiestCpu;  // nanoseconds of CPU, for the closing note
    Throwable failure;

    Run(PartPlan plan, Axis src, Axis qry, int threads) {
      this.plan = plan;
      this.src = src;
      this.qry = qry;
      this.threads = threads;
      grid = new PlotGrid((int) src.pixels, (int) qry.pixels, src.scale);
      int n = qry.segments.size();
      untakenFrom = new long[n + 1];
      for (int i = n - 1; i >= 0; --i) untakenFrom[i] = untakenFrom[i + 1] + qry.segments.get(i).length;
      queries = new QueryFiles(qry.segments, plan.parts.size());
      long all = 0;
      for (PartPlan.Part p : plan.parts) all += p.engineBytes;
      keepAll = mSettings.keepIndexes && all <= plan.engineBudget;
    }

    void execute() throws InputException {
      long start = System.nanoTime();
      // Kept engines of parts this plan has again serve it; the others go first.
      Map<Object, PlotEngine> kept = new HashMap<>(mKept);
      mKept.clear();
      for (int i = 0; i < plan.parts.size(); ++i) {
        PartPlan.Part p = plan.parts.get(i);
        PartWork w = new PartWork(p, p.key(plan.scale), i + 1);
        PlotEngine e = kept.remove(w.key);
        if (e != null) {
          w.free.add(e);
          w.engines = 1;
          w.built = 1;
          w.everLoaded = true;
          inUse += p.engineBytes;
        } else {
          ++neverLoaded;
        }
        work.add(w);
      }
      for (PlotEngine e : kept.values()) e.close();

      PlotEngine.Span span;
      try {
        // An engine for every part to load, and one more per extra thread for second engines.
        span = PlotEngine.span(mSettings.k, neverLoaded + threads - 1, mSettings.step, plan.scale, mSettings.thinned);
      } catch (LinkageError ex) {
        closeAll();
        throw new InputException("dotplot: cannot load libTovrin: " + ex.getMessage(), 1);
      } catch (RuntimeException | Error ex) {
        closeAll();
        throw ex;
      }
      pool.addAll(span.engines);
      try {
        // The calling thread is the first worker: a plot of one part on one thread
        // runs as it did before there were threads (its native memory in the same arena).
        List<Thread> workers = new ArrayList<>();
        for (int t = 1; t < threads; ++t) {
          Thread th = new Thread(this::work, "dotplot-worker-" + (t + 1));
          th.setDaemon(true);
          try {
            th.start();
          } catch (OutOfMemoryError | RuntimeException ex) {
            break;  // no more threads to be had: the ones started do the work
          }
          workers.add(th);
        }
        work();
        for (Thread th : workers) {
          boolean joined = false;
          while (!joined) {
            try {
              th.join();
              joined = true;
            } catch (InterruptedException ex) {
              fail(ex);
            }
          }
        }
      } finally {
        span.close();
        queries.close();
        if (failure != null) closeAll();
        for (PartWork w : work) {  // an engine nobody took (not expected): freed
          for (PlotEngine e : w.free) e.close();
          w.free.clear();
        }
        for (PlotEngine e : pool) e.close();
        pool.clear();
      }
      if (failure != null) throw translated(failure);
      grid.finish();
      mSettings.notes.report("dotplot: computed " + pairsDone + " part and record pairs on " + threads
          + (threads == 1 ? " thread" : " threads") + " in " + seconds(System.nanoTime() - start) + " s: "
          + indexesBuilt + (indexesBuilt == 1 ? " index" : " indexes") + " built in " + seconds(indexCpu)
          + " s and comparisons in " + seconds(compareCpu) + " s of CPU, " + seconds(busiestCpu)
          + " s on the busiest thread");
    }

    /** Frees every engine of this run (after a failure). */
    private void closeAll() {
      for (PartWork w : work) {
        for (PlotEngine e : w.free) e.close();
        w.free.clear();
      }
      for (PlotEngine e : mKept.values()) e.close();
      mKept.clear();
    }

    /** A worker: takes tasks until there are none. */
    private void work() {
      long c0 = cpuNanos();
      try {
        Task t;
        while ((t = next()) != null) perform(t);
      } catch (Throwable ex) {
        fail(ex);
      }
      synchronized (this) {
        busiestCpu = Math.max(busiestCpu, cpuNanos() - c0);
      }
    }

    private synchronized void fail(Throwable ex) {
      if (failure == null) failure = ex;
      notifyAll();
    }

    /** The next task, waiting while the only work left needs memory or engines others hold; null when there is none. */
    private synchronized Task next() throws InterruptedException {
      while (true) {
        if (failure != null) return null;
        boolean untaken = false;
        for (PartWork w : work) {
          if (w.nextQuery == qry.segments.size()) continue;
          untaken = true;
          if (!w.free.isEmpty()) return new Task(w, w.free.poll(), false);
        }
        if (!untaken) return null;
        for (PartWork w : work) {
          if (w.everLoaded || w.nextQuery == qry.segments.size()) continue;
          if (!fits(w) || pool.isEmpty()) break;  // parts load in plan order
          w.everLoaded = true;
          --neverLoaded;
          return load(w);
        }
        // Another engine of the part that gains most from one, if any does.
        if (pool.size() > neverLoaded) {
          PartWork best = null;
          double bestGain = 0;
          for (PartWork w : work) {
            if (w.engines == 0 || qry.segments.size() - w.nextQuery <= w.engines || !fits(w)) continue;
            double gain = anotherEngineGain(w);
            if (gain > bestGain) {
              best = w;
              bestGain = gain;
            }
          }
          if (best != null) return load(best);
        }
        wait();
      }
    }

    private boolean fits(PartWork w) {
      return inUse == 0 || inUse + w.part.engineBytes <= plan.engineBudget;
    }

    private Task load(PartWork w) {
      ++w.engines;
      inUse += w.part.engineBytes;
      return new Task(w, pool.poll(), true);
    }

    /**
     * What another engine of w would gain, positive when it is worth its cost:
     * it spends B building the index while the engines already built work on (R,
     * the remaining work, shrinks by built * B), then takes its share of what is
     * left, (R - built * B) / (engines + 1); it is worth it when that share is at
     * least the B it cost. So while the first index is being built a second
     * engine starts when the records to compare take at least twice as long as
     * building an index. Before any comparison is measured, a query base is taken
     * to cost as much as indexing a source base (on the human-like pairs, about 55
     * ns each).
     */
    private double anotherEngineGain(PartWork w) {
      double build = w.indexNanos >= 0 ? w.indexNanos : w.part.bases;
      double perQueryBase;
      if (w.comparedBases > 0) perQueryBase = (double) w.compareNanos / w.comparedBases;
      else perQueryBase = build / Math.max(1, w.part.bases);
      double remaining = untakenFrom[w.nextQuery] * perQueryBase;
      return (remaining - w.built * build) / (w.engines + 1) - build;
    }

    private void perform(Task t) throws IOException, InputException {
      PartWork w = t.work;
      PlotEngine e = t.engine;
      boolean ready = !t.load;  // its index built
      try {
        if (t.load) {
          stopIfAsked();
          mSettings.progress.report("indexing part " + w.number + " of " + work.size());
          long t0 = System.nanoTime(), c0 = cpuNanos();
          Path file = mTmp.newFile("part-", ".fa");
          try {
            RecordFiles.writePart(mSource.fasta, w.part, plan.scale, mTmp.output(file));
            e.indexSource(file);
          } finally {
            Files.deleteIfExists(file);
          }
          long took = System.nanoTime() - t0, cpu = cpuNanos() - c0;
          synchronized (this) {
            if (w.indexNanos < 0) w.indexNanos = took;
            ++w.built;
            ++indexesBuilt;
            indexCpu += cpu;
          }
          ready = true;
        }
        Gather g = new Gather();
        while (true) {
          int q;
          synchronized (this) {
            if (failure != null || w.nextQuery == qry.segments.size()) break;
            q = w.nextQuery++;
          }
          stopIfAsked();
          Axis.Segment seg = qry.segments.get(q);
          long t0 = System.nanoTime(), c0 = cpuNanos();
          e.compare(queries.file(q), false);
          g.readBack(e, w.part, seg);
          long took = System.nanoTime() - t0, cpu = cpuNanos() - c0;
          queries.doneWith(q);
          synchronized (this) {
            w.compareNanos += took;
            compareCpu += cpu;
            w.comparedBases += seg.length;
            ++w.doneQueries;
            ++pairsDone;
            notifyAll();  // waiting workers weigh another engine again, with this measure
            mSettings.progress.report("comparing: " + pairsDone + " of " + work.size() * qry.segments.size()
                + " part and record pairs");
          }
        }
      } catch (IOException | InputException | RuntimeException | Error ex) {
        e.close();
        synchronized (this) {
          --w.engines;
          if (ready) --w.built;
          inUse -= w.part.engineBytes;
          notifyAll();
        }
        throw ex;
      }
      release(w, e);
    }

    /** Gives up the plot when the host asks (PlotSettings.stop): called between engine calls. */
    private void stopIfAsked() {
      if (mSettings.stop.getAsBoolean()) throw new PlotStopped();
    }

    /** Gives an engine back when its part has nothing left to take: freed, or kept for the next plot. */
    private void release(PartWork w, PlotEngine e) {
      boolean keep;
      synchronized (this) {
        keep = keepAll && failure == null && w.engines == 1 && !mKept.containsKey(w.key);
        --w.engines;
        --w.built;
        if (keep) mKept.put(w.key, e);
        else inUse -= w.part.engineBytes;
        notifyAll();
      }
      if (!keep) e.close();
    }

    /** A worker's read-back: the non-empty cells of a comparison, added to the grid a block at a time. */
    private final class Gather {
      final int[] cells = new int[FLUSH], fwd = new int[FLUSH], rev = new int[FLUSH];
      int n;

      /** The rows of query segment q from an engine that compared it alone, each piece's columns to its own. */
      void readBack(PlotEngine e, PartPlan.Part part, Axis.Segment q) {
        int scale = plan.scale, width = grid.width;
        // A hit counts in the pixel of the base past its k-mer: past the end of a
        // segment of whole pixels, so that row is folded into the segment's last.
        int engineRows = (int) (q.length / scale + 1);
        for (int r = 0; r < engineRows; ++r) {
          int row = (q.pixelStart + Math.min(r, q.pixels - 1)) * width;
          for (PartPlan.Piece x : part.pieces) {
            int to = Math.min(x.pixels, width - x.gridPixel);
            for (int c = 0; c < to; ++c) {
              int f = e.forward(x.partPixel + c, r), rv = e.reverse(x.partPixel + c, r);
              if ((f | rv) == 0) continue;
              if (n == FLUSH) flush();
              cells[n] = row + x.gridPixel + c;
              fwd[n] = f;
              rev[n] = rv;
              ++n;
            }
          }
        }
        flush();
      }

      void flush() {
        grid.addAll(cells, fwd, rev, n);
        n = 0;
      }
    }
  }

  /**
   * CPU time of the calling thread, native code included, from Linux's
   * /proc/thread-self/schedstat (its first field, in nanoseconds); 0 where there
   * is none. Reading it is cheaper than starting the JVM's management beans.
   */
  private static long cpuNanos() {
    try {
      String t = java.nio.file.Files.readString(java.nio.file.Paths.get("/proc/thread-self/schedstat"));
      int sp = t.indexOf(' ');
      return Long.parseLong(sp > 0 ? t.substring(0, sp) : t.trim());
    } catch (IOException | RuntimeException ex) {
      return 0;
    }
  }

  /** Nanoseconds as seconds with one decimal. */
  static String seconds(long nanos) {
    long tenths = (nanos + 50_000_000) / 100_000_000;
    return tenths / 10 + "." + tenths % 10;
  }

  /** A failure of a worker as the command reports it. */
  private static InputException translated(Throwable ex) throws InputException {
    if (ex instanceof InputException ie) throw ie;
    if (ex instanceof TempDir.NoRoom nr)
      return new InputException("dotplot: stopped writing the engine's files: " + nr.getMessage(), 1);
    if (ex instanceof IOException io)
      return new InputException("dotplot: cannot write in the temporary folder: " + TempDir.reason(io), 1);
    if (ex instanceof LinkageError le)
      return new InputException("dotplot: cannot load libTovrin: " + le.getMessage(), 1);
    if (ex instanceof RuntimeException re) throw re;
    if (ex instanceof Error er) throw er;
    throw new IllegalStateException(ex);
  }

  /** The query segments' engine files: each written once, by the first worker that needs it, removed after the last part. */
  private final class QueryFiles {
    private final List<Axis.Segment> mSegments;
    private final Path[] mFiles;  // written files, guarded by mDone
    private final Object[] mLocks;
    private final int[] mDone;
    private final int mParts;

    QueryFiles(List<Axis.Segment> segments, int parts) {
      mSegments = segments;
      mFiles = new Path[segments.size()];
      mLocks = new Object[segments.size()];
      for (int i = 0; i < mLocks.length; ++i) mLocks[i] = new Object();
      mDone = new int[segments.size()];
      mParts = parts;
    }

    Path file(int i) throws IOException, InputException {
      // One writer per file; workers that want it meanwhile wait for it.
      synchronized (mLocks[i]) {
        if (mFiles[i] == null) {
          Path p = mTmp.newFile("query-", ".fa");
          RecordFiles in = new RecordFiles(mQuery.fasta);
          try {
            in.writeQuery(mSegments.get(i), mTmp.output(p));
          } catch (IOException | RuntimeException ex) {
            Files.deleteIfExists(p);
            throw ex;
          } finally {
            in.close();
          }
          synchronized (mDone) {
            mFiles[i] = p;
          }
        }
        return mFiles[i];
      }
    }

    void doneWith(int i) throws IOException {
      Path p;
      synchronized (mDone) {
        if (++mDone[i] < mParts) return;
        p = mFiles[i];
      }
      Files.deleteIfExists(p);
    }

    void close() {
      List<Path> files;
      synchronized (mDone) {
        files = java.util.Arrays.asList(mFiles.clone());
      }
      for (Path p : files) {
        try {
          if (p != null) Files.deleteIfExists(p);
        } catch (IOException ex) {
          // the folder goes as a whole at the end
        }
      }
    }
  }
}
