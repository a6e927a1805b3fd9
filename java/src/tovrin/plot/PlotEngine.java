package tovrin.plot;

import java.lang.invoke.MethodHandle;
import java.lang.invoke.MethodHandles;
import java.lang.invoke.MethodType;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.List;
import java.util.concurrent.locks.ReentrantReadWriteLock;

/**
 * One libTovrin engine, owned: created with its parameters, freed exactly once
 * by close(). It speaks in plot terms (source column, query row) and keeps the
 * binding's own names, the extra pixel of the window and the per-query tables'
 * swapped axes to itself.
 *
 * <p>This is the one class that reaches the binding. MarluJNI sits in the
 * unnamed package, as the library's symbol names require, and a class in a
 * named package cannot name it; its methods are looked up here once, by name,
 * as method handles held in constants, which the JIT compiles to direct calls.
 */
public final class PlotEngine implements AutoCloseable {
  private static final MethodHandle NEW, DELETE, SET_MER_SIZE, SET_STEP, SET_SCALE, READ_SOURCE,
      READ_SOURCE_THINNED, READ_QUERIES, COMPARE, COMPARE_THINNED, COMPUTE_STATS, INIT_PIXELS, INIT_PIXELS2,
      COLS2, TOTAL_ROWS2, INTENSITY2, REV_INTENSITY2, NUM_QUERIES, ROWS, COLS, INTENSITY;

  static {
    try {
      // Initialising the class loads libTovrin; a missing library fails here with UnsatisfiedLinkError.
      Class<?> b = Class.forName("MarluJNI", true, PlotEngine.class.getClassLoader());
      MethodHandles.Lookup l = MethodHandles.publicLookup();
      MethodType handleOnly = MethodType.methodType(void.class, long.class);
      MethodType setInt = MethodType.methodType(void.class, long.class, int.class);
      MethodType withPath = MethodType.methodType(void.class, long.class, String.class);
      MethodType getInt = MethodType.methodType(int.class, long.class);
      MethodType getAt = MethodType.methodType(int.class, long.class, int.class, int.class, int.class);
      NEW = l.findStatic(b, "new_Tovrin", MethodType.methodType(long.class));
      DELETE = l.findStatic(b, "delete_Tovrin", handleOnly);
      SET_MER_SIZE = l.findStatic(b, "Tovrin_SetMerSize", setInt);
      SET_STEP = l.findStatic(b, "set_Tovrin_mSampleIncrement", setInt);
      SET_SCALE = l.findStatic(b, "Tovrin_SetScale", setInt);
      READ_SOURCE = l.findStatic(b, "Tovrin_ReadSource__SWIG_1", withPath);
      READ_SOURCE_THINNED = l.findStatic(b, "Tovrin_ReadSourceThinned__SWIG_1", withPath);
      READ_QUERIES = l.findStatic(b, "Tovrin_ReadQueries__SWIG_1", withPath);
      COMPARE = l.findStatic(b, "Tovrin_Compare", handleOnly);
      COMPARE_THINNED = l.findStatic(b, "Tovrin_CompareThinned", handleOnly);
      COMPUTE_STATS = l.findStatic(b, "Tovrin_ComputeStats", handleOnly);
      INIT_PIXELS = l.findStatic(b, "Tovrin_InitPixels", handleOnly);
      INIT_PIXELS2 = l.findStatic(b, "Tovrin_InitPixels2", handleOnly);
      COLS2 = l.findStatic(b, "Tovrin_GetCols2", getInt);
      TOTAL_ROWS2 = l.findStatic(b, "Tovrin_GetTotalRows2", getInt);
      INTENSITY2 = l.findStatic(b, "Tovrin_GetIntensity2", getAt);
      REV_INTENSITY2 = l.findStatic(b, "Tovrin_GetRevIntensity2", getAt);
      NUM_QUERIES = l.findStatic(b, "Tovrin_GetNumQueries", getInt);
      ROWS = l.findStatic(b, "Tovrin_GetRows", MethodType.methodType(int.class, long.class, int.class));
      COLS = l.findStatic(b, "Tovrin_GetCols__SWIG_1", MethodType.methodType(int.class, long.class, int.class));
      INTENSITY = l.findStatic(b, "Tovrin_GetIntensity", getAt);
    } catch (ReflectiveOperationException ex) {
      // The binding class is built with this one: a missing method is a broken build.
      throw new LinkageError("MarluJNI does not match this front end: " + ex.getMessage(), ex);
    }
  }

  /**
   * The k-mer length is one for the whole process and every new engine sets it
   * back to 32, so engines are made and the length set under the write lock, and
   * engines work at a length under the read lock held for their whole span (see
   * Span); sMerSize is the length last set here.
   */
  private static final ReentrantReadWriteLock K_LOCK = new ReentrantReadWriteLock(true);
  private static int sMerSize = 32;

  private long mHandle;
  private final boolean mThinned;

  private PlotEngine(int step, int scale, boolean thinned) {
    mThinned = thinned;
    init(step, scale);
  }

  /**
   * Creates an engine and sets its parameters, the process-wide k-mer length
   * included: for one engine working alone (several work together in a Span).
   * Fails with a LinkageError when libTovrin cannot be loaded.
   */
  public PlotEngine(int k, int step, int scale, boolean thinned) {
    mThinned = thinned;
    K_LOCK.writeLock().lock();
    try {
      init(step, scale);
      setMerSize(k);
    } catch (RuntimeException | Error ex) {
      close();
      throw ex;
    } finally {
      K_LOCK.writeLock().unlock();
    }
  }

  private void init(int step, int scale) {
    try {
      mHandle = (long) NEW.invokeExact();
      SET_STEP.invokeExact(mHandle, step);
      SET_SCALE.invokeExact(mHandle, scale);
    } catch (Throwable ex) {
      close();
      throw rethrown(ex);
    }
  }

  private static void setMerSize(int k) {
    try {
      SET_MER_SIZE.invokeExact(0L, k);  // process-wide: any handle does
    } catch (Throwable ex) {
      throw rethrown(ex);
    }
    sMerSize = k;
  }

  /**
   * Engines that work together at one k-mer length: made at its start, before
   * the length is set, and kept at that length until close(), which the thread
   * that opened it calls. Engines of spans at other lengths wait for it to close;
   * spans at the same length run together. Engines made in an earlier span at
   * the same length (an index kept between plots) may work in it too.
   */
  static final class Span implements AutoCloseable {
    /** The engines made for this span, each with no index yet. */
    final List<PlotEngine> engines;
    private boolean mOpen = true;

    private Span(List<PlotEngine> engines) {
      this.engines = engines;
    }

    @Override
    public void close() {
      if (mOpen) {
        mOpen = false;
        K_LOCK.readLock().unlock();
      }
    }
  }

  /** Opens a span at k-mer length k with count new engines of the given step, scale and thinning. */
  static Span span(int k, int count, int step, int scale, boolean thinned) {
    if (k == 32) {
      // A new engine sets the length to 32: harmless while every engine works at 32.
      K_LOCK.readLock().lock();
      if (sMerSize == 32) {
        try {
          return new Span(make(count, step, scale, thinned));
        } catch (RuntimeException | Error ex) {
          K_LOCK.readLock().unlock();
          throw ex;
        }
      }
      K_LOCK.readLock().unlock();
    }
    K_LOCK.writeLock().lock();
    try {
      List<PlotEngine> made = make(count, step, scale, thinned);
      try {
        setMerSize(k);
      } catch (RuntimeException | Error ex) {
        for (PlotEngine e : made) e.close();
        throw ex;
      }
      K_LOCK.readLock().lock();  // held on, the write lock given up: the length stays
      return new Span(made);
    } finally {
      K_LOCK.writeLock().unlock();
    }
  }

  private static List<PlotEngine> make(int count, int step, int scale, boolean thinned) {
    List<PlotEngine> made = new ArrayList<>(count);
    try {
      for (int i = 0; i < count; ++i) made.add(new PlotEngine(step, scale, thinned));
    } catch (RuntimeException | Error ex) {
      for (PlotEngine e : made) e.close();
      throw ex;
    }
    return made;
  }

  private long handle() {
    if (mHandle == 0) throw new IllegalStateException("engine already closed");
    return mHandle;
  }

  /** Indexes the first two records of a FASTA file (the command gives it one). */
  public void indexSource(Path fasta) {
    try {
      if (mThinned) READ_SOURCE_THINNED.invokeExact(handle(), fasta.toString());
      else READ_SOURCE.invokeExact(handle(), fasta.toString());
    } catch (Throwable ex) {
      throw rethrown(ex);
    }
  }

  /**
   * Compares every record of a query file against the index and bins the hits
   * into the whole-plot maps; the per-query tables too when tables is set.
   */
  public void compare(Path queries, boolean tables) {
    long e = handle();
    try {
      READ_QUERIES.invokeExact(e, queries.toString());
      if (mThinned) COMPARE_THINNED.invokeExact(e);
      else COMPARE.invokeExact(e);
      COMPUTE_STATS.invokeExact(e);
      INIT_PIXELS.invokeExact(e);
      if (tables) INIT_PIXELS2.invokeExact(e);
    } catch (Throwable ex) {
      throw rethrown(ex);
    }
  }

  /** Columns of the whole plot: every source pixel, the partial last one included. */
  public int columns() { return getInt(COLS2) + 1; }

  /** Rows of the whole plot: every query pixel, the partial last one included. */
  public int rows() { return getInt(TOTAL_ROWS2) + 1; }

  public int forward(int column, int row) { return getAt(INTENSITY2, 0, column, row); }

  public int reverse(int column, int row) { return getAt(REV_INTENSITY2, 0, column, row); }

  public int queries() { return getInt(NUM_QUERIES); }

  /**
   * Forward hits of query q at (column, row) from its own table, 0 outside it.
   * The table is stored source pixels by query pixels; a cell outside it would
   * end the process, so the bounds are checked here first.
   */
  public int tableForward(int q, int column, int row) {
    long e = handle();
    try {
      if (q < 0 || q >= queries()) return 0;
      if (column < 0 || column >= (int) ROWS.invokeExact(e, q)) return 0;
      if (row < 0 || row >= (int) COLS.invokeExact(e, q)) return 0;
    } catch (Throwable ex) {
      throw rethrown(ex);
    }
    return getAt(INTENSITY, q, row, column);
  }

  private int getInt(MethodHandle h) {
    try {
      return (int) h.invokeExact(handle());
    } catch (Throwable ex) {
      throw rethrown(ex);
    }
  }

  private int getAt(MethodHandle h, int q, int x, int y) {
    try {
      return (int) h.invokeExact(handle(), q, x, y);
    } catch (Throwable ex) {
      throw rethrown(ex);
    }
  }

  /** What a native method threw, unchanged: they throw only unchecked exceptions and errors. */
  private static RuntimeException rethrown(Throwable ex) {
    if (ex instanceof RuntimeException) return (RuntimeException) ex;
    if (ex instanceof Error) throw (Error) ex;
    return new IllegalStateException(ex);
  }

  @Override
  public void close() {
    if (mHandle != 0) {
      long e = mHandle;
      mHandle = 0;
      try {
        DELETE.invokeExact(e);
      } catch (Throwable ex) {
        throw rethrown(ex);
      }
    }
  }
}
