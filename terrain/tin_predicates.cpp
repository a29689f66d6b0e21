// Exact orientation and in-circle signs: the slow half of the predicates,
// reached when the quick evaluation (tin_predicates_quick.h) cannot vouch for
// its sign. Every value here is held as an expansion: a sum of doubles that
// do not overlap, kept from the smallest to the largest, with no zero terms,
// whose sign is the sign of its largest term (the expansion arithmetic of
// Shewchuk's robust predicates, built on Knuth's two-sum and on fused
// multiply-add for products).
//
// The error-free steps below need strict IEEE double arithmetic: this file is
// compiled without contraction of multiply and add (see CMakeLists.txt).
#include "tin_predicates.h"

#include <cmath>
#include <vector>

#include "tin_predicates_quick.h"

namespace {

using expansion = std::vector<double>;

// The rounded sum of a and b, and what rounding lost: sum + lost = a + b
// exactly (Knuth's two-sum: no condition on a and b).
void sum_and_error(double a, double b, double& sum, double& lost)
{
    sum = a + b;
    const double b_taken = sum - a;
    const double a_taken = sum - b_taken;
    lost = (a - a_taken) + (b - b_taken);
}

// The same when |a| >= |b| (Dekker's fast two-sum).
void sum_and_error_ordered(double a, double b, double& sum, double& lost)
{
    sum = a + b;
    lost = b - (sum - a);
}

// The rounded product and what rounding lost, the latter from one fused
// multiply-add.
void product_and_error(double a, double b, double& product, double& lost)
{
    product = a * b;
    lost = std::fma(a, b, -product);
}

void keep_nonzero(expansion& e, double term)
{
    if (term != 0.0) e.push_back(term);
}

// a - b as an expansion of at most two terms.
expansion difference(double a, double b)
{
    double sum, lost;
    sum_and_error(a, -b, sum, lost);
    expansion out;
    keep_nonzero(out, lost);
    keep_nonzero(out, sum);
    return out;
}

// e + v: v is carried up through the terms from the smallest, each step
// leaving behind what rounding lost.
expansion plus(const expansion& e, double v)
{
    expansion out;
    out.reserve(e.size() + 1);
    double carry = v;
    for (double term : e) {
        double sum, lost;
        sum_and_error(carry, term, sum, lost);
        keep_nonzero(out, lost);
        carry = sum;
    }
    keep_nonzero(out, carry);
    return out;
}

expansion plus(const expansion& e, const expansion& f)
{
    expansion out = e;
    for (double term : f) out = plus(out, term);
    return out;
}

expansion minus(const expansion& e, const expansion& f)
{
    expansion out = e;
    for (double term : f) out = plus(out, -term);
    return out;
}

// e * v: each term's product is split into its rounded part and its error,
// and both are carried up with the running sum.
expansion times(const expansion& e, double v)
{
    expansion out;
    if (e.empty() || v == 0.0) return out;
    out.reserve(2 * e.size());
    double carry, lost;
    product_and_error(e[0], v, carry, lost);
    keep_nonzero(out, lost);
    for (size_t k = 1; k < e.size(); ++k) {
        double product, product_lost, sum;
        product_and_error(e[k], v, product, product_lost);
        sum_and_error(carry, product_lost, sum, lost);
        keep_nonzero(out, lost);
        sum_and_error_ordered(product, sum, carry, lost);
        keep_nonzero(out, lost);
    }
    keep_nonzero(out, carry);
    return out;
}

expansion times(const expansion& e, const expansion& f)
{
    expansion out;
    for (double term : f) out = plus(out, times(e, term));
    return out;
}

int sign_of(const expansion& e)
{
    if (e.empty()) return 0;
    return e.back() > 0.0 ? 1 : (e.back() < 0.0 ? -1 : 0);
}

// x_i y_j - x_j y_i, exactly.
expansion two_by_two(const expansion& xi, const expansion& yi, const expansion& xj, const expansion& yj)
{
    return minus(times(xi, yj), times(xj, yi));
}

int orient_exact(double ax, double ay, double bx, double by, double cx, double cy)
{
    return sign_of(
        two_by_two(difference(ax, cx), difference(ay, cy), difference(bx, cx), difference(by, cy)));
}

int in_circle_exact(double ax, double ay, double bx, double by, double cx, double cy, double dx, double dy)
{
    const expansion x1 = difference(ax, dx), y1 = difference(ay, dy);
    const expansion x2 = difference(bx, dx), y2 = difference(by, dy);
    const expansion x3 = difference(cx, dx), y3 = difference(cy, dy);
    const auto lift = [](const expansion& x, const expansion& y) { return plus(times(x, x), times(y, y)); };
    const expansion term1 = times(lift(x1, y1), two_by_two(x2, y2, x3, y3));
    const expansion term2 = times(lift(x2, y2), two_by_two(x3, y3, x1, y1));
    const expansion term3 = times(lift(x3, y3), two_by_two(x1, y1, x2, y2));
    return sign_of(plus(plus(term1, term2), term3));
}

}  // namespace

int tin_orient_exact(double ax, double ay, double bx, double by, double cx, double cy)
{
    return orient_exact(ax, ay, bx, by, cx, cy);
}

int tin_in_circle_exact(double ax, double ay, double bx, double by, double cx, double cy, double dx,
                        double dy)
{
    return in_circle_exact(ax, ay, bx, by, cx, cy, dx, dy);
}

int tin_orient(double ax, double ay, double bx, double by, double cx, double cy)
{
    return tin_quick::orient(ax, ay, bx, by, cx, cy);
}

int tin_in_circle(double ax, double ay, double bx, double by, double cx, double cy, double dx, double dy)
{
    return tin_quick::in_circle(ax, ay, bx, by, cx, cy, dx, dy);
}
